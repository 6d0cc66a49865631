"""The bundled demo site's pages, served by the test site at their own
paths, so that long runs meet a real publisher's pages: scripts, links,
drop-down lists, animation."""
from pathlib import Path

DEMO_SITE = Path(__file__).resolve().parent.parent.parent / "demo" / "site"


def serve_demo_pages(site):
    for file in DEMO_SITE.rglob("*"):
        if file.is_file():
            site.routes["/" + file.relative_to(DEMO_SITE).as_posix()] = file
    site.routes["/"] = DEMO_SITE / "index.html"
