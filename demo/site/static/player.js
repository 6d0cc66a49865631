// The demo "broadcast": an animated picture drawn on a canvas, one scene per
// channel. There is no media file, so the page works offline and anywhere.
var PexaroPlayer = (function () {
  "use strict";

  var TAU = Math.PI * 2;

  // A smooth ridge line: a few sines of different periods.
  function ridge(x, seed, amp, base) {
    return base - amp * (0.55 * Math.sin(x * 0.011 + seed) +
                         0.3 * Math.sin(x * 0.027 + seed * 2.1) +
                         0.15 * Math.sin(x * 0.061 + seed * 3.7));
  }

  function gradient(ctx, y0, y1, stops) {
    var g = ctx.createLinearGradient(0, y0, 0, y1);
    for (var i = 0; i < stops.length; i++) g.addColorStop(i / (stops.length - 1), stops[i]);
    return g;
  }

  function fillRidge(ctx, w, h, seed, amp, base, shift, colour) {
    ctx.beginPath();
    ctx.moveTo(0, h);
    for (var x = 0; x <= w; x += 4) ctx.lineTo(x, ridge(x + shift, seed, amp, base));
    ctx.lineTo(w, h);
    ctx.closePath();
    ctx.fillStyle = colour;
    ctx.fill();
  }

  function cloud(ctx, x, y, s, alpha) {
    ctx.fillStyle = "rgba(255,255,255," + alpha + ")";
    ctx.beginPath();
    ctx.arc(x, y, 14 * s, 0, TAU);
    ctx.arc(x + 16 * s, y - 8 * s, 18 * s, 0, TAU);
    ctx.arc(x + 36 * s, y, 13 * s, 0, TAU);
    ctx.rect(x, y, 36 * s, 13 * s);
    ctx.fill();
  }

  var PALETTES = {
    valley: { sky: ["#5fa8f5", "#a9d4ff", "#e8f4ff"], sun: "#fff6c9", glow: "rgba(255,250,210,0.35)",
              hills: ["#7d9fc0", "#4f8a6b", "#2f6b4a", "#1f4d35"], water: ["#6fb2f0", "#2f6fae"], clouds: 0.85 },
    dusk: { sky: ["#2b2d6e", "#c8507a", "#ffb36b"], sun: "#ffd27a", glow: "rgba(255,170,90,0.45)",
            hills: ["#6b3f6e", "#4a2b55", "#2e1d3c", "#1b1228"], water: ["#e38a6f", "#402a55"], clouds: 0.35 },
    cartoon: { sky: ["#43c6ff", "#9ee7ff", "#fff7c2"], sun: "#ffe14a", glow: "rgba(255,230,80,0.45)",
               hills: ["#8fd16a", "#5cbf4a", "#3ea53a", "#2c8a30"], water: ["#5cd0ff", "#2a8ad8"], clouds: 1 }
  };

  function landscape(ctx, w, h, t, pal) {
    ctx.fillStyle = gradient(ctx, 0, h * 0.7, pal.sky);
    ctx.fillRect(0, 0, w, h);
    var sx = w * 0.72, sy = h * 0.3 + Math.sin(t * 0.05) * 6;
    var glow = ctx.createRadialGradient(sx, sy, 4, sx, sy, 90);
    glow.addColorStop(0, pal.glow);
    glow.addColorStop(1, "rgba(255,255,255,0)");
    ctx.fillStyle = glow;
    ctx.fillRect(0, 0, w, h);
    ctx.fillStyle = pal.sun;
    ctx.beginPath(); ctx.arc(sx, sy, 22, 0, TAU); ctx.fill();
    for (var c = 0; c < 4; c++) {
      var cx = ((c * 173 + t * (8 + c * 3)) % (w + 160)) - 80;
      cloud(ctx, cx, 40 + c * 22, 0.8 + (c % 2) * 0.4, pal.clouds * (0.55 + 0.1 * c));
    }
    fillRidge(ctx, w, h, 1.3, 42, h * 0.52, t * 2, pal.hills[0]);
    fillRidge(ctx, w, h, 2.9, 34, h * 0.62, t * 5, pal.hills[1]);
    fillRidge(ctx, w, h, 4.1, 26, h * 0.72, t * 10, pal.hills[2]);
    // River with drifting highlights.
    var wy = h * 0.8;
    ctx.fillStyle = gradient(ctx, wy, h, pal.water);
    ctx.fillRect(0, wy, w, h - wy);
    ctx.fillStyle = "rgba(255,255,255,0.35)";
    for (var i = 0; i < 28; i++) {
      var lx = (i * 97 + t * (12 + (i % 5) * 4)) % (w + 40) - 20;
      var ly = wy + 6 + (i * 37 % (h - wy - 10));
      ctx.fillRect(lx, ly, 10 + (i % 4) * 6, 1.5);
    }
    fillRidge(ctx, w, h, 6.2, 12, h * 0.86, t * 18, pal.hills[3]);
    // A pair of birds on a slow loop.
    ctx.strokeStyle = "rgba(20,20,30,0.7)";
    ctx.lineWidth = 1.5;
    for (var b = 0; b < 2; b++) {
      var bx = (t * 22 + b * 26) % (w + 60) - 30, by = 70 + b * 10 + Math.sin(t * 1.3 + b) * 6;
      var flap = Math.sin(t * 8 + b * 2) * 3;
      ctx.beginPath();
      ctx.moveTo(bx - 6, by - flap); ctx.quadraticCurveTo(bx - 2, by - 2, bx, by);
      ctx.quadraticCurveTo(bx + 2, by - 2, bx + 6, by - flap);
      ctx.stroke();
    }
  }

  function ocean(ctx, w, h, t) {
    ctx.fillStyle = gradient(ctx, 0, h * 0.55, ["#0d3b66", "#3f88c5", "#bfe3ff"]);
    ctx.fillRect(0, 0, w, h);
    ctx.fillStyle = "rgba(255,255,240,0.9)";
    ctx.beginPath(); ctx.arc(w * 0.25, h * 0.3, 18, 0, TAU); ctx.fill();
    var horizon = h * 0.55;
    ctx.fillStyle = gradient(ctx, horizon, h, ["#1f6fa8", "#0b3558"]);
    ctx.fillRect(0, horizon, w, h - horizon);
    ctx.strokeStyle = "rgba(255,255,255,0.25)";
    ctx.lineWidth = 1;
    for (var row = 0; row < 14; row++) {
      var y = horizon + 4 + row * row * 0.75;
      ctx.beginPath();
      for (var x = 0; x <= w; x += 6) {
        var yy = y + Math.sin(x * 0.05 + t * (1 + row * 0.15) + row) * (1 + row * 0.35);
        if (x === 0) ctx.moveTo(x, yy); else ctx.lineTo(x, yy);
      }
      ctx.stroke();
    }
    // A sailing boat crossing slowly.
    var bx = (t * 9) % (w + 120) - 60, by = horizon + 26 + Math.sin(t * 1.4) * 2;
    ctx.fillStyle = "#2a1d14";
    ctx.beginPath(); ctx.moveTo(bx - 22, by); ctx.lineTo(bx + 22, by); ctx.lineTo(bx + 15, by + 8);
    ctx.lineTo(bx - 15, by + 8); ctx.closePath(); ctx.fill();
    ctx.fillStyle = "#f4efe6";
    ctx.beginPath(); ctx.moveTo(bx, by - 42); ctx.lineTo(bx, by - 2); ctx.lineTo(bx + 20, by - 4);
    ctx.closePath(); ctx.fill();
    ctx.beginPath(); ctx.moveTo(bx - 2, by - 36); ctx.lineTo(bx - 2, by - 2); ctx.lineTo(bx - 18, by - 4);
    ctx.closePath(); ctx.fill();
  }

  function city(ctx, w, h, t, dusk) {
    ctx.fillStyle = gradient(ctx, 0, h, dusk ? ["#1c1440", "#7a3b6e", "#f08a5d"]
                                             : ["#050914", "#101c3a", "#253a6b"]);
    ctx.fillRect(0, 0, w, h);
    if (!dusk) {
      for (var s = 0; s < 60; s++) {
        var a = 0.4 + 0.6 * Math.abs(Math.sin(t * 0.7 + s));
        ctx.fillStyle = "rgba(255,255,255," + (a * 0.8) + ")";
        ctx.fillRect((s * 131) % w, (s * 47) % (h * 0.45), 1.5, 1.5);
      }
      ctx.fillStyle = "#f6f1d5";
      ctx.beginPath(); ctx.arc(w * 0.82, 56, 16, 0, TAU); ctx.fill();
      ctx.fillStyle = "#101c3a";
      ctx.beginPath(); ctx.arc(w * 0.82 + 7, 51, 14, 0, TAU); ctx.fill();
    }
    // Two rows of buildings; lit windows switch on and off at random-looking times.
    for (var layer = 0; layer < 2; layer++) {
      var x = -20;
      var n = 0;
      while (x < w) {
        var bw = 26 + ((n * 37 + layer * 11) % 34);
        var bh = (layer ? 70 : 120) + ((n * 53 + layer * 29) % (layer ? 90 : 110));
        var top = h - bh - (layer ? 0 : 30);
        ctx.fillStyle = layer ? "#0b1020" : "#1a2240";
        ctx.fillRect(x, top, bw, h - top);
        for (var wy = top + 6; wy < h - 10; wy += 9) {
          for (var wx = x + 4; wx < x + bw - 5; wx += 7) {
            var on = Math.sin(wx * 12.9898 + wy * 78.233 + Math.floor(t / 3 + wx % 7) * 0.7) > 0.35;
            if (on) {
              ctx.fillStyle = layer ? "rgba(255,214,120,0.9)" : "rgba(255,230,160,0.55)";
              ctx.fillRect(wx, wy, 3, 4);
            }
          }
        }
        x += bw + 3;
        n++;
      }
    }
    // Light trails of traffic along the bottom.
    for (var c = 0; c < 6; c++) {
      var cx = (t * (60 + c * 17) + c * 140) % (w + 80) - 40;
      ctx.fillStyle = c % 2 ? "rgba(255,80,60,0.9)" : "rgba(255,255,220,0.9)";
      ctx.fillRect(c % 2 ? w - cx : cx, h - 8 + (c % 2) * 3, 14, 2);
    }
  }

  function stadium(ctx, w, h, t) {
    ctx.fillStyle = gradient(ctx, 0, h * 0.3, ["#0e1a2b", "#27405e"]);
    ctx.fillRect(0, 0, w, h);
    // Stands: rows of tiny spectators.
    for (var r = 0; r < 6; r++) {
      for (var s = 0; s < 80; s++) {
        var hue = (s * 47 + r * 13) % 360;
        ctx.fillStyle = "hsl(" + hue + ",45%," + (35 + (s * r) % 25) + "%)";
        ctx.fillRect(s * 7.2 + (r % 2) * 3, 18 + r * 9 + Math.sin(t * 4 + s) * 0.8, 4, 5);
      }
    }
    var top = 78;
    for (var i = 0; i < 10; i++) {
      ctx.fillStyle = i % 2 ? "#2f8f3a" : "#37a043";
      ctx.fillRect(0, top + i * (h - top) / 10, w, (h - top) / 10 + 1);
    }
    ctx.strokeStyle = "rgba(255,255,255,0.8)";
    ctx.lineWidth = 2;
    ctx.strokeRect(20, top + 10, w - 40, h - top - 20);
    ctx.beginPath(); ctx.moveTo(w / 2, top + 10); ctx.lineTo(w / 2, h - 10); ctx.stroke();
    ctx.beginPath(); ctx.arc(w / 2, (top + h) / 2, 38, 0, TAU); ctx.stroke();
    // Players chase the ball around a figure-eight.
    var bx = w / 2 + Math.sin(t * 0.6) * w * 0.32, by = (top + h) / 2 + Math.sin(t * 1.2) * 60;
    for (var p = 0; p < 10; p++) {
      var ang = p * 0.63 + t * 0.3;
      var px = bx + Math.cos(ang) * (30 + p * 14), py = by + Math.sin(ang * 1.3) * (20 + p * 6);
      ctx.fillStyle = p % 2 ? "#e63946" : "#f1faee";
      ctx.beginPath(); ctx.arc(px, py, 4, 0, TAU); ctx.fill();
    }
    ctx.fillStyle = "#fff";
    ctx.beginPath(); ctx.arc(bx, by, 3, 0, TAU); ctx.fill();
    // Score bug, under the channel mark (the LIVE badge owns the top right).
    ctx.fillStyle = "rgba(5,10,20,0.8)";
    ctx.fillRect(12, 42, 130, 24);
    ctx.fillStyle = "#fff";
    ctx.font = "bold 13px sans-serif";
    ctx.fillText("东城  2 : 1  北港", 20, 59);
  }

  function music(ctx, w, h, t) {
    ctx.fillStyle = gradient(ctx, 0, h, ["#12051f", "#2a0c45", "#0c0414"]);
    ctx.fillRect(0, 0, w, h);
    for (var beam = 0; beam < 3; beam++) {
      var ang = Math.sin(t * 0.5 + beam * 2) * 0.5;
      var bx = w * (0.25 + beam * 0.25);
      ctx.fillStyle = "rgba(" + [255, 120, 200][beam] + ",120," + [255, 220, 120][beam] + ",0.10)";
      ctx.beginPath();
      ctx.moveTo(bx, 0);
      ctx.lineTo(bx + Math.sin(ang) * h - 60, h);
      ctx.lineTo(bx + Math.sin(ang) * h + 60, h);
      ctx.closePath();
      ctx.fill();
    }
    var bars = 32, bw = w / bars;
    for (var i = 0; i < bars; i++) {
      var v = 0.5 + 0.5 * Math.sin(t * (3 + (i % 5)) + i * 0.9) * Math.cos(t * 1.3 + i * 0.31);
      var bh = 20 + Math.abs(v) * h * 0.55;
      ctx.fillStyle = gradient(ctx, h - bh, h, ["#ff5fd2", "#7b5cff", "#2ec5ff"]);
      ctx.fillRect(i * bw + 2, h - bh - 16, bw - 4, bh);
    }
  }

  function market(ctx, w, h, t) {
    ctx.fillStyle = "#07121f";
    ctx.fillRect(0, 0, w, h);
    ctx.strokeStyle = "rgba(80,120,170,0.18)";
    ctx.lineWidth = 1;
    for (var gx = 0; gx < w; gx += 40) { ctx.beginPath(); ctx.moveTo(gx, 0); ctx.lineTo(gx, h); ctx.stroke(); }
    for (var gy = 0; gy < h; gy += 32) { ctx.beginPath(); ctx.moveTo(0, gy); ctx.lineTo(w, gy); ctx.stroke(); }
    var step = 8, shift = (t * 12) % step, base = Math.floor(t * 12 / step);
    function price(k) {
      return h * 0.5 + 40 * Math.sin(k * 0.07) + 22 * Math.sin(k * 0.23) + 9 * Math.sin(k * 0.9);
    }
    for (var i = 0; i * step < w + step; i++) {
      var k = base + i, x = i * step - shift;
      var o = price(k - 1), c = price(k);
      ctx.fillStyle = c < o ? "#e5484d" : "#30a46c";
      ctx.fillRect(x, Math.min(o, c) + 40, step - 2, Math.max(2, Math.abs(c - o)));
    }
    ctx.strokeStyle = "#f5b942";
    ctx.lineWidth = 2;
    ctx.beginPath();
    for (var j = 0; j * step < w + step; j++) {
      var y = price(base + j) - 30;
      if (j === 0) ctx.moveTo(j * step - shift, y); else ctx.lineTo(j * step - shift, y);
    }
    ctx.stroke();
    var idx = (3200 + (h * 0.5 - price(base + 60)) * 2).toFixed(2);
    ctx.fillStyle = "rgba(0,0,0,0.55)";
    ctx.fillRect(12, 42, 150, 40);
    ctx.fillStyle = "#fff";
    ctx.font = "12px sans-serif";
    ctx.fillText("综合指数", 22, 58);
    ctx.font = "bold 15px sans-serif";
    ctx.fillStyle = "#f5b942";
    ctx.fillText(idx, 22, 76);
  }

  function testcard(ctx, w, h, t) {
    var cols = ["#c0c0c0", "#c0c000", "#00c0c0", "#00c000", "#c000c0", "#c00000", "#0000c0"];
    var bw = w / cols.length;
    for (var i = 0; i < cols.length; i++) {
      ctx.fillStyle = cols[i];
      ctx.fillRect(i * bw, 0, bw + 1, h * 0.68);
      ctx.fillStyle = cols[cols.length - 1 - i];
      ctx.fillRect(i * bw, h * 0.68, bw + 1, h * 0.08);
    }
    var steps = 8;
    for (var s = 0; s < steps; s++) {
      var v = Math.round(255 * s / (steps - 1));
      ctx.fillStyle = "rgb(" + v + "," + v + "," + v + ")";
      ctx.fillRect(s * w / steps, h * 0.76, w / steps + 1, h * 0.24);
    }
    var cx = w / 2, cy = h * 0.42;
    ctx.strokeStyle = "#fff";
    ctx.lineWidth = 2;
    ctx.beginPath(); ctx.arc(cx, cy, 80, 0, TAU); ctx.stroke();
    ctx.beginPath();
    ctx.arc(cx, cy, 80, -Math.PI / 2, -Math.PI / 2 + (t % 10) / 10 * TAU);
    ctx.lineTo(cx, cy);
    ctx.fillStyle = "rgba(0,0,0,0.35)";
    ctx.fill();
    ctx.fillStyle = "rgba(0,0,0,0.75)";
    ctx.fillRect(cx - 90, cy - 16, 180, 32);
    ctx.fillStyle = "#fff";
    ctx.font = "bold 16px sans-serif";
    ctx.textAlign = "center";
    ctx.fillText("节目即将开始", cx, cy + 6);
    ctx.textAlign = "start";
  }

  var SCENES = {
    valley: function (c, w, h, t) { landscape(c, w, h, t, PALETTES.valley); },
    dusk: function (c, w, h, t) { landscape(c, w, h, t, PALETTES.dusk); },
    cartoon: function (c, w, h, t) { landscape(c, w, h, t, PALETTES.cartoon); },
    ocean: ocean,
    city: function (c, w, h, t) { city(c, w, h, t, false); },
    town: function (c, w, h, t) { city(c, w, h, t, true); },
    stadium: stadium,
    music: music,
    market: market,
    testcard: testcard
  };

  // Starts drawing `scene` on `canvas` at a modest frame rate (this is a
  // backdrop, not a benchmark). Returns a handle with pause()/resume().
  function start(canvas, scene) {
    var ctx = canvas.getContext("2d");
    var draw = SCENES[scene] || SCENES.valley;
    var w = canvas.width, h = canvas.height;
    var t0 = performance.now() - 40000;  // start mid-scene, not at frame zero
    var paused = false, last = 0, frozenAt = 0;
    function frame(now) {
      if (!paused && now - last >= 50) {
        last = now;
        ctx.save();
        draw(ctx, w, h, (now - t0) / 1000);
        ctx.restore();
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
    return {
      pause: function () { paused = true; frozenAt = performance.now(); },
      resume: function () { if (paused) { t0 += performance.now() - frozenAt; paused = false; } },
      get paused() { return paused; }
    };
  }

  return { start: start, scenes: Object.keys(SCENES) };
})();
