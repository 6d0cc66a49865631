"""Live TV as a user watches it: a live HLS stream played by hls.js and an
HTTP-FLV stream played by mpegts.js start by themselves with sound, keep up
with the clock, move on the screen and reach the sound server; they go on
under a modal window and in full screen; the screen is kept awake while
they play."""
import io
import json
import math
import os
import re
import stat
import struct
import subprocess
import sys
import time
import wave
from pathlib import Path

import pytest

import xtools
from layout import Main, Rect, Schedule
from media_streams import PLAYER_SCRIPTS, serve_players
from private_bus import PrivateBus
from site_server import PAGES, filled_page
from test_schedule_window import open_schedule

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "demo"))
from live_streams import Channel, LiveStreams  # noqa: E402

MAIN_PATH, SCHEDULE_PATH = "/uploads/zhibo.html", "/uploads/jiemubiao.html"
# Where each view's page puts the 640x360 video (page coordinates), and the
# client rectangle that shows it.
VIDEO_AT = {MAIN_PATH: (200, 100), SCHEDULE_PATH: (300, 320)}
MAIN_VIDEO = Rect(*Main.to_client(*VIDEO_AT[MAIN_PATH]), 640, 360)
SCHEDULE_VIDEO = Rect(*Schedule.to_client(*VIDEO_AT[SCHEDULE_PATH]), 640, 360)
# live-video.html's full-screen button, 100x40 below the video.
MAIN_FULL_SCREEN_BUTTON = Rect(MAIN_VIDEO.left, MAIN_VIDEO.top + 370, 100, 40).centre
WATCH_SECONDS = 20


# --- the desktop around the program: a sound server and a session bus -----

@pytest.fixture(scope="module")
def sound_server(tmp_path_factory):
    """A PulseAudio server of the test's own with one null sink; its address
    goes to the program as PULSE_SERVER."""
    folder = tmp_path_factory.mktemp("pulse")
    socket = folder / "native"
    env = dict(os.environ, HOME=str(folder), XDG_RUNTIME_DIR=str(folder), XDG_CONFIG_HOME=str(folder))
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    process = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
         "--high-priority=no", "--disable-shm=yes", "--log-target=stderr",
         "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
         "-L", "module-null-sink sink_name=vantelo_test"],
        env=env, stdout=subprocess.DEVNULL, stderr=open(folder / "pulseaudio.log", "wb"))
    address = f"unix:{socket}"
    xtools.wait_until(lambda: subprocess.run(["pactl", "info"], env=dict(os.environ, PULSE_SERVER=address),
                                             capture_output=True).returncode == 0, 20, "the sound server")
    yield address
    process.terminate()
    process.wait(10)


def sink_inputs(address):
    """Each stream playing into the sound server, as its pactl properties."""
    out = subprocess.run(["pactl", "list", "sink-inputs"], env=dict(os.environ, PULSE_SERVER=address, LC_ALL="C"),
                         check=True, capture_output=True, text=True).stdout
    return [dict(re.findall(r"^\s*([\w.]+)(?::| =) \"?([^\"\n]*)\"?$", block, re.M))
            for block in out.split("Sink Input #")[1:]]


@pytest.fixture
def screen_saver(tmp_path):
    """A session bus of the test's own with a recording screen saver service."""
    bus = PrivateBus()
    address = bus.address
    record = tmp_path / "screen-saver.jsonl"
    service = subprocess.Popen([sys.executable, str(Path(__file__).parent / "fake_screen_saver.py"), str(record)],
                               env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address))
    calls = lambda: [json.loads(line) for line in record.read_text().splitlines()] if record.exists() else []
    xtools.wait_until(lambda: calls(), 20, "the screen saver service")
    yield address, calls
    service.terminate()
    service.wait(10)
    bus.stop()


def held_cookies(calls):
    held = set()
    for call in calls:
        if call["call"] == "Inhibit":
            held.add(call["cookie"])
        elif call["call"] == "UnInhibit":
            held.discard(call["cookie"])
    return held


# --- the publisher's live page ----------------------------------------------

@pytest.fixture(scope="module")
def hls_stream(tmp_path_factory):
    """The demo's live source with one channel, small enough that two shared
    cores encode it in real time beside the program decoding it."""
    streams = LiveStreams(tmp_path_factory.mktemp("live"),
                          channels={"tv": Channel(640, 360, video_kbps=800, label="TV")}).start()
    streams.ensure("tv")
    yield streams
    streams.stop()


def serve_live(site, streams):
    site.handlers["/live/"] = lambda handler, path: streams.serve(handler)
    serve_players(site)


def live_page(site, hls_stream, path, kind):
    serve_live(site, hls_stream)
    left, top = VIDEO_AT[path]
    source = LiveStreams.hls_path("tv") if kind == "hls" else LiveStreams.flv_path("tv")
    site.routes[path] = filled_page("live-video.html", left=left, top=top, player=PLAYER_SCRIPTS[kind], kind=kind,
                                    source=source)


def reports(site):
    return [r["query"] for r in site.requests_for("/playback")]


def latest(site):
    found = reports(site)
    return found[-1] if found else {"time": "0", "paused": "true", "play": "none", "event": "none"}


def playing(report):
    return report["paused"] == "false" and float(report["time"]) > 0 and int(report["ready"]) >= 3


def wait_playing(site, timeout=60):
    """Waits until the page plays; fails at once when its play() was refused."""
    refused = lambda: [r for r in reports(site) if r["play"] not in ("none", "ok")]
    try:
        xtools.wait_until(lambda: playing(latest(site)) or refused(), timeout, "the video to play")
    except xtools.Timeout:
        raise AssertionError(f"the video never played; the page's last report: {latest(site)}") from None
    assert not refused(), f"play() was refused: {refused()[0]}"
    return latest(site)


def wait_advance(site, seconds=2.0, timeout=20):
    """Waits until the video's time has gone on by seconds while playing."""
    start = float(latest(site)["time"])
    try:
        xtools.wait_until(lambda: playing(latest(site)) and float(latest(site)["time"]) >= start + seconds, timeout,
                          "playback to go on")
    except xtools.Timeout:
        raise AssertionError(f"playback stopped at {start}s; the page's last report: {latest(site)}") from None


def video_image(window, rectangle):
    left, top = xtools.client_point(window, rectangle.left, rectangle.top)
    return xtools.screenshot().crop((left, top, left + rectangle.width, top + rectangle.height))


def moving(window, rectangle):
    first = video_image(window, rectangle)
    assert first.convert("L").getextrema()[1] > 40, "the video area is blank"
    xtools.wait_until(lambda: video_image(window, rectangle).tobytes() != first.tobytes(), 10,
                      "the picture in the video to change")


# --- the tests --------------------------------------------------------------

def watch(site, program, window, rectangle, sound):
    """Watches a started stream: unmuted, on time, few frames dropped, moving
    on the screen, its sound uncorked at the sink."""
    first = wait_playing(site)
    assert first["muted"] == "false" and float(first["volume"]) > 0
    wait_advance(site)  # past the start, where the player fills its buffer
    begin = latest(site)
    end = xtools.wait_until(lambda: (lambda r: r if float(r["clock"]) - float(begin["clock"]) >= WATCH_SECONDS
                                     else None)(latest(site)), WATCH_SECONDS * 2, "the watching time to pass")
    wall = float(end["clock"]) - float(begin["clock"])
    played = float(end["time"]) - float(begin["time"])
    decoded = int(end["decoded"]) - int(begin["decoded"])
    dropped = int(end["dropped"]) - int(begin["dropped"])
    stalls = len([r for r in reports(site) if r["event"] == "waiting"])
    print(f"playing at {float(first['clock']):.2f}s (page time); played {played:.2f}s of {wall:.2f}s;"
          f" {decoded} frames decoded, {dropped} dropped; {stalls} stalls; load {os.getloadavg()[0]:.1f}")
    assert played >= 0.9 * wall, (played, wall)
    assert decoded > 0 and dropped <= 0.02 * decoded, (decoded, dropped)
    moving(window, rectangle)
    streams = xtools.wait_until(lambda: [s for s in sink_inputs(sound) if s.get("Corked") == "no"], 10,
                                "an uncorked sound stream at the sink")
    assert all(s.get("Mute") == "no" for s in streams), streams


@pytest.mark.parametrize("kind", ["hls", "flv"])
def test_main_view_plays_live_stream_by_itself_with_sound(program, site, hls_stream, sound_server, kind, artifacts):
    live_page(site, hls_stream, MAIN_PATH, kind)
    program.start({"PULSE_SERVER": sound_server})
    watch(site, program, program.window, MAIN_VIDEO, sound_server)
    xtools.save_screenshot(artifacts / f"live-{kind}-main.png", program.window)


def test_schedule_view_plays_live_stream_by_itself_with_sound(program, site, hls_stream, sound_server, artifacts):
    live_page(site, hls_stream, SCHEDULE_PATH, "hls")
    site.routes[MAIN_PATH] = b"<!DOCTYPE html><title>quiet</title><body style='background:#000'>"
    program.start({"PULSE_SERVER": sound_server})
    window = open_schedule(program)
    watch(site, program, window, SCHEDULE_VIDEO, sound_server)
    xtools.save_screenshot(artifacts / "live-hls-schedule.png", window)


def test_without_a_sound_server_the_picture_still_plays(program, site, hls_stream, tmp_path):
    live_page(site, hls_stream, MAIN_PATH, "hls")
    program.start({"PULSE_SERVER": f"unix:{tmp_path / 'no-such-socket'}"})
    wait_playing(site)
    wait_advance(site, 5)
    moving(program.window, MAIN_VIDEO)


@pytest.mark.parametrize("button, titles", [
    (Main.help_button, ["^软件帮助$"]),
    (Main.schedule_button, ["^电视节目表$"]),
    (Main.update_button, ["^信息：$"]),  # the update check's message box
    (Main.update_button, ["^信息：$", "^软件更新方式$"]),  # and the update window after it
], ids=["help", "schedule", "message-box", "update"])
def test_playback_goes_on_under_a_modal_window(program, site, hls_stream, sound_server, button, titles):
    live_page(site, hls_stream, MAIN_PATH, "hls")
    program.start({"PULSE_SERVER": sound_server})
    wait_playing(site)
    xtools.click_client(program.window, *button.centre)
    for title in titles[:-1]:
        box = xtools.wait_for_window(title)
        xtools.close_window(box, "enter", title)
    xtools.wait_for_window(titles[-1])
    wait_advance(site)


def test_playback_goes_on_in_full_screen_and_after_esc(program, site, hls_stream, sound_server):
    live_page(site, hls_stream, MAIN_PATH, "hls")
    program.start({"PULSE_SERVER": sound_server})
    wait_playing(site)
    xtools.click_client(program.window, *MAIN_FULL_SCREEN_BUTTON)
    xtools.wait_until(lambda: latest(site)["fullscreen"] == "1", 10, "full screen")
    screen_w, screen_h = xtools.screen_size()
    xtools.wait_until(lambda: xtools.geometry(program.window) == (0, 0, screen_w, screen_h), 10,
                      "the window to fill the screen")
    wait_advance(site)
    xtools.key(None, "Escape")
    xtools.wait_until(lambda: latest(site)["fullscreen"] == "0", 10, "the page to leave full screen")
    wait_advance(site)
    moving(program.window, MAIN_VIDEO)


def test_screen_stays_awake_while_playing_and_sleeps_after_pause_and_close(program, site, hls_stream,
                                                                          sound_server, screen_saver):
    bus, calls = screen_saver
    live_page(site, hls_stream, MAIN_PATH, "hls")
    program.start({"PULSE_SERVER": sound_server, "DBUS_SESSION_BUS_ADDRESS": bus})
    wait_playing(site)
    xtools.wait_until(lambda: len(held_cookies(calls())) == 1, 20, "the screen saver to be inhibited")

    xtools.click_client(program.window, MAIN_VIDEO.left + 60, MAIN_VIDEO.top + 60)  # pause
    xtools.wait_until(lambda: latest(site)["paused"] == "true", 10, "the video to pause")
    xtools.wait_until(lambda: not held_cookies(calls()), 20, "the inhibit to be released after the pause")

    xtools.click_client(program.window, MAIN_VIDEO.left + 60, MAIN_VIDEO.top + 60)  # play again
    wait_advance(site)
    xtools.wait_until(lambda: len(held_cookies(calls())) == 1, 20, "the screen saver to be inhibited again")

    xtools.key(program.window, "Escape")  # closes the program
    assert program.wait_exit() == 0
    assert not held_cookies(calls()), calls()
    assert len([c for c in calls() if c["call"] == "Inhibit"]) == 2


def session_runtime_folder():
    """The private runtime folder a desktop session gives its programs; the
    test run makes one where none is set (scripts/with-display.sh)."""
    folder = os.environ.get("XDG_RUNTIME_DIR")
    assert folder, "the test run gives no runtime folder"
    info = os.stat(folder)
    assert stat.S_IMODE(info.st_mode) == 0o700 and info.st_uid == os.getuid(), f"{folder} is not private"
    return folder


# A desktop session has a runtime folder, a bare X session or a service may
# not: the program works either way and ends cleanly.
@pytest.mark.parametrize("runtime", ["session", "none"])
def test_plays_and_ends_cleanly_with_and_without_a_runtime_folder(program, site, hls_stream, sound_server, runtime):
    live_page(site, hls_stream, MAIN_PATH, "hls")
    program.start({"PULSE_SERVER": sound_server,
                   "XDG_RUNTIME_DIR": session_runtime_folder() if runtime == "session" else None})
    wait_playing(site)
    wait_advance(site)
    moving(program.window, MAIN_VIDEO)
    xtools.click_close_button(program.window)
    assert program.wait_exit() == 0


def test_desktop_media_keys_pause_and_resume_the_page(program, site, hls_stream, sound_server, screen_saver):
    """The engine publishes the playing page over MPRIS on the session bus;
    play and pause from the desktop (its media keys) reach the page."""
    bus, _ = screen_saver
    live_page(site, hls_stream, MAIN_PATH, "hls")
    program.start({"PULSE_SERVER": sound_server, "DBUS_SESSION_BUS_ADDRESS": bus})
    wait_playing(site)
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus)

    def send(destination, path, method, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", f"--dest={destination}", path, method, *args],
                              env=env, check=True, capture_output=True, text=True).stdout

    player = xtools.wait_until(lambda: re.findall(r'"(org\.mpris\.MediaPlayer2\.[^"]+)"', send(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")), 20,
        "a media player on the session bus")[0]
    mpris = lambda method: send(player, "/org/mpris/MediaPlayer2", f"org.mpris.MediaPlayer2.Player.{method}")
    mpris("PlayPause")
    xtools.wait_until(lambda: latest(site)["paused"] == "true", 10, "the page to pause")
    mpris("Play")
    wait_advance(site)


# --- a window that goes while a handler of the same click still runs --------

def tone(seconds=2.0, rate=22050):
    """A WAV of a 440 Hz tone, for a page to loop."""
    samples = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / rate)))
                       for i in range(int(seconds * rate)))
    out = io.BytesIO()
    with wave.open(out, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(rate)
        file.writeframes(samples)
    return out.getvalue()


def test_out_of_date_hand_over_stops_the_main_page_at_once(program, site, sound_server, screen_saver):
    """"当前不是最新版" takes the main window away while the update window's
    modal wait, inside the click on 检查软件更新, goes on: the main view's
    page must stop with its window, not when the update window closes."""
    bus, calls = screen_saver
    sound = tone()
    site.handlers["/media/tone.wav"] = lambda handler, path: handler._send(200, sound, "audio/wav")
    site.routes[MAIN_PATH] = (PAGES / "looping-audio.html").read_bytes()
    site.version_body = b"1.1"
    # The accessibility bus named (this one, where nothing listens for it):
    # asked for on this bus, the desktop's accessibility launcher would start
    # for the display, and on leaving take the display's accessibility socket
    # with it, from under later tests that read it.
    program.start({"PULSE_SERVER": sound_server, "DBUS_SESSION_BUS_ADDRESS": bus, "AT_SPI_BUS_ADDRESS": bus,
                   "NO_AT_BRIDGE": "1"})
    sounding = lambda: [s for s in sink_inputs(sound_server) if s.get("Corked") == "no"]
    xtools.wait_until(lambda: (lambda r: r["paused"] == "false" and float(r["time"]) > 0)(latest(site)), 60,
                      "the page's sound to play")
    xtools.wait_until(sounding, 20, "the page's sound at the sink")
    xtools.wait_until(lambda: len(held_cookies(calls())) == 1, 20, "the screen saver to be inhibited")

    xtools.click_client(program.window, *Main.update_button.centre)
    box = xtools.wait_for_window("^信息：$")
    xtools.close_window(box, "enter", "the out-of-date message")
    update = xtools.wait_for_window("^软件更新方式$")
    xtools.wait_until(lambda: xtools.window_gone(program.window), 20, "the main window to go")
    gone, before = time.monotonic(), len(reports(site))
    try:
        xtools.wait_until(lambda: not sink_inputs(sound_server) and not held_cookies(calls()), 20,
                          "the sound to end and the screen saver to be let go")
    except xtools.Timeout:
        raise AssertionError(f"{len(reports(site)) - before} reports and the sound went on for "
                             f"{time.monotonic() - gone:.0f}s after the main window went; "
                             f"last report {latest(site)}") from None
    stopped = len(reports(site))
    print(f"stopped {time.monotonic() - gone:.1f}s after the main window went; {stopped - before} reports since")
    xtools.holds_for(lambda: len(reports(site)) == stopped, 3, "no report from the page once it stopped")
    assert not xtools.window_gone(update)
    xtools.key(update, "Escape")
    assert program.wait_exit() == 0
