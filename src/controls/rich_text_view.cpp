/*
 * Turns a parsed RichText into Pango attributes and draws it in a GTK drawing area, tracking which
 * link the pointer is over. The layout is built lazily by layout() and cached in layout_; a change
 * of hovered link, style or screen drops it, so the next draw or hit test rebuilds it with the
 * current hover look. Motion and leave events feed setHovered, which also swaps the cursor and
 * queues a redraw. A left press on a link found by linkAt emits kLinkClicked, for "msg:" links
 * only.
 */
#include "controls/rich_text_view.h"

#include <gdkmm/cursor.h>
#include <gdkmm/general.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>

namespace vantelo::controls {

namespace {

constexpr char kMessageLinkPrefix[] = "msg:";

// Widens one 8-bit channel of a 0xRRGGBB value to Pango's 16 bits by multiplying by 257, so 0xFF
// becomes 65535 and 0x80 becomes 32896.
guint16 channel16(std::uint32_t rgb, int shift) { return static_cast<guint16>(((rgb >> shift) & 0xFF) * 257); }

void insert(PangoAttrList* list, PangoAttribute* attribute, const RichTextRun& run) {
  // Run offsets are UTF-8 byte offsets, the same unit Pango indexes attributes in; the list takes
  // over the attribute.
  attribute->start_index = static_cast<guint>(run.start);
  attribute->end_index = static_cast<guint>(run.end);
  pango_attr_list_insert(list, attribute);
}

bool backgroundOf(GtkStyleContext* context, GdkRGBA& colour) {
  GdkRGBA* value = nullptr;
  // Reads the colour for the context's current state; it comes back as a copy that must be freed.
  gtk_style_context_get(context, gtk_style_context_get_state(context), "background-color", &value, nullptr);
  if (value == nullptr) return false;
  colour = *value;
  gdk_rgba_free(value);
  // A fully transparent background counts as none, so the caller keeps climbing.
  return colour.alpha > 0;
}

}  // namespace

PangoAttrList* richTextAttributes(const RichText& content, int hoveredLink) {
  PangoAttrList* list = pango_attr_list_new();
  for (const RichTextRun& run : content.runs) {
    // The hover look applies only to runs of the hovered link that have one; with hoveredLink -1
    // every run uses its plain style.
    const TextStyle& style = run.link >= 0 && run.link == hoveredLink && run.hovered ? *run.hovered : run.style;
    insert(list, pango_attr_family_new(style.fontFamily.c_str()), run);
    // Points to Pango units, rounded: 10.5 pt gives 10752.
    insert(list, pango_attr_size_new(static_cast<int>(style.fontSizePt * PANGO_SCALE + 0.5)), run);
    insert(list, pango_attr_weight_new(style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL), run);
    insert(list, pango_attr_style_new(style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL), run);
    insert(
        list,
        pango_attr_foreground_new(channel16(style.colour, 16), channel16(style.colour, 8), channel16(style.colour, 0)),
        run);
    if (style.underline) insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), run);
    if (style.strikeThrough) insert(list, pango_attr_strikethrough_new(TRUE), run);
    if (style.background) {
      const std::uint32_t rgb = *style.background;
      insert(list, pango_attr_background_new(channel16(rgb, 16), channel16(rgb, 8), channel16(rgb, 0)), run);
    }
    if (style.verticalAlign != 0) {
      // A third of the type's height up or down, in device units.
      const double pixels = style.fontSizePt * 96.0 / 72.0 / 3.0 * 2.0;
      // A positive verticalAlign raises the run and a negative one lowers it.
      insert(list, pango_attr_rise_new(static_cast<int>(style.verticalAlign * pixels * PANGO_SCALE)), run);
    }
  }
  // The caller owns the new list and must unref it.
  return list;
}

RichTextView::RichTextView(const RichTextSettings& settings, EventSink<Event> sink)
    : sink_(std::move(sink)), content_(parseRichText(settings.html, parseStyleSheet(settings.styleSheet))) {
  area_.get_style_context()->add_class("vantelo-richtext");
  area_.set_can_focus(false);
  area_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                   Gdk::LEAVE_NOTIFY_MASK);
  // Connected before the default handlers; draw returns true, so the default drawing does not
  // follow.
  area_.signal_draw().connect(sigc::mem_fun(*this, &RichTextView::draw), false);
  area_.signal_button_press_event().connect(sigc::mem_fun(*this, &RichTextView::press), false);
  area_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &RichTextView::motion), false);
  area_.signal_leave_notify_event().connect(sigc::mem_fun(*this, &RichTextView::leave), false);
  // A new screen or font setting lays the text out anew.
  area_.signal_style_updated().connect([this] { layout_.reset(); });
  area_.signal_screen_changed().connect([this](const Glib::RefPtr<Gdk::Screen>&) { layout_.reset(); });
}

Glib::RefPtr<Pango::Layout> RichTextView::layout() {
  if (!layout_) {
    // Built only when nothing is cached; after layout_.reset() the next call picks up hovered_ and
    // the current style.
    layout_ = area_.create_pango_layout(content_.text);
    layout_->set_width(-1);  // natural width: no wrapping
    PangoAttrList* attributes = richTextAttributes(content_, hovered_);
    pango_layout_set_attributes(layout_->gobj(), attributes);
    // The layout keeps its own reference to the list, so this one is dropped.
    pango_attr_list_unref(attributes);
  }
  return layout_;
}

Gdk::RGBA RichTextView::buttonFace() {
  // The view's own rule (a skin's) first; else the nearest enclosing
  // background, which is the window's button face.
  GdkRGBA colour{0.941, 0.941, 0.941, 1.0};
  // Walks from the area up to the toplevel; the first widget with a visible background decides.
  for (GtkWidget* at = GTK_WIDGET(area_.gobj()); at != nullptr; at = gtk_widget_get_parent(at)) {
    if (backgroundOf(gtk_widget_get_style_context(at), colour)) return Gdk::RGBA(&colour, true);
  }
  GdkRGBA themed;
  // Falls back to the theme's background colour, and if the theme names none, to the light grey
  // set above.
  if (gtk_style_context_lookup_color(area_.get_style_context()->gobj(), "theme_bg_color", &themed)) colour = themed;
  return Gdk::RGBA(&colour, true);
}

bool RichTextView::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = area_.get_allocated_width();
  const int height = area_.get_allocated_height();
  cr->save();
  cr->rectangle(0, 0, width, height);
  cr->clip();
  Gdk::Cairo::set_source_rgba(cr, buttonFace());
  cr->paint();
  // The CSS background is drawn over the flat colour, so a skin's rule can still show.
  area_.get_style_context()->render_background(cr, 0, 0, width, height);
  cr->move_to(kTextLeft, kTextTop);
  pango_cairo_show_layout(cr->cobj(), layout()->gobj());
  cr->restore();
  return true;
}

int RichTextView::linkAt(double x, double y) {
  // Without links there is nothing to find, and the layout is not built just for this.
  if (content_.links.empty()) return -1;
  int index = 0, trailing = 0;
  // Pango takes coordinates relative to the layout's origin, in Pango units; false means the point
  // lies outside the text, and index is a byte offset.
  const bool inside = layout()->xy_to_index(static_cast<int>((x - kTextLeft) * PANGO_SCALE),
                                            static_cast<int>((y - kTextTop) * PANGO_SCALE), index, trailing);
  if (!inside) return -1;
  for (const RichTextRun& run : content_.runs) {
    // Runs are half-open byte ranges; the first linked run holding the index wins.
    if (run.link >= 0 && static_cast<std::size_t>(index) >= run.start && static_cast<std::size_t>(index) < run.end) {
      return run.link;
    }
  }
  return -1;
}

bool RichTextView::press(GdkEventButton* event) {
  // Only a single press of the first button; double and triple presses arrive with their own event
  // types.
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return false;
  const int link = linkAt(event->x, event->y);
  if (link < 0) return false;
  const RichTextLink& target = content_.links[static_cast<std::size_t>(link)];
  // rfind at position 0 tests for the prefix; links without it are ignored.
  if (target.href.rfind(kMessageLinkPrefix, 0) == 0) {
    const std::string text = target.text;  // the handler may end this view
    sink_(Event::kLinkClicked, {text});
  }
  // False lets the press go on to other handlers.
  return false;
}

bool RichTextView::motion(GdkEventMotion* event) {
  setHovered(linkAt(event->x, event->y));
  return false;
}

bool RichTextView::leave(GdkEventCrossing*) {
  setHovered(-1);
  return false;
}

void RichTextView::setHovered(int link) {
  // Skipping an unchanged link keeps every motion event from rebuilding the layout.
  if (link == hovered_) return;
  hovered_ = link;
  layout_.reset();
  if (auto window = area_.get_window()) {
    // An empty cursor returns the window to its parent's cursor.
    window->set_cursor(link >= 0 ? Gdk::Cursor::create(area_.get_display(), "pointer") : Glib::RefPtr<Gdk::Cursor>());
  }
  area_.queue_draw();
}

}  // namespace vantelo::controls
