/*
 * Turns a fragment of HTML into RichText, which holds plain text, styled runs over byte ranges of
 * it, and links with their text. parseRichText scans the input for text, character references,
 * comments and tags. It feeds each tag and each text chunk to a Builder. The Builder keeps a stack
 * of open elements, each with its computed style and, inside links, a hovered style, so text takes
 * the look of the innermost element. computeStyle layers tag defaults under rules of a simple
 * style sheet, applied in three passes of rising specificity.
 */
#include "controls/rich_text.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace vantelo::controls {

namespace {

// Bytes go through unsigned char so that UTF-8 bytes are not passed negative to std::tolower. Tag
// names, attribute keys and classes all pass through here, so they match case-insensitively.
std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// Block elements start and end on a line of their own.
bool isBlock(const std::string& tag) {
  static const char* const kBlocks[] = {"p",   "div", "h1", "h2",         "h3", "h4",    "h5", "h6",
                                        "pre", "ul",  "ol", "blockquote", "li", "table", "tr", "hr"};
  return std::any_of(std::begin(kBlocks), std::end(kBlocks), [&](const char* block) { return tag == block; });
}

// Void elements are never pushed onto the stack, so a closing tag for one finds nothing to close.
bool isVoid(const std::string& tag) {
  return tag == "br" || tag == "hr" || tag == "img" || tag == "meta" || tag == "link" || tag == "input";
}

// What an element looks like before the sheet has its say.
void applyTagDefaults(TextStyle& style, const std::string& tag, bool isLink) {
  // Sizes scale the size captured before any change. An h1 inside a 10 pt parent becomes 20 pt.
  const double parent = style.fontSizePt;
  if (tag == "b" || tag == "strong") {
    style.bold = true;
  } else if (tag == "i" || tag == "em") {
    style.italic = true;
  } else if (tag == "u") {
    style.underline = true;
  } else if (tag == "s" || tag == "strike") {
    style.strikeThrough = true;
  } else if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
    // Indexed by the heading digit: "h3" gives index 2, which is 1.17 times the parent's size.
    static const double kScale[] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
    style.bold = true;
    style.fontSizePt = parent * kScale[tag[1] - '1'];
  } else if (tag == "pre" || tag == "code" || tag == "tt") {
    style.fontFamily = "Monospace";
  } else if (tag == "a" && isLink) {
    style.underline = true;
    style.colour = 0x0000EE;
  } else if (tag == "sub" || tag == "sup") {
    style.fontSizePt = parent * 0.83;
    // -1 lowers the text and +1 raises it.
    style.verticalAlign = tag == "sub" ? -1 : 1;
  } else if (tag == "big") {
    style.fontSizePt = parent * 1.2;
  } else if (tag == "small") {
    style.fontSizePt = parent * 0.83;
  }
}

// Only simple selectors: "tag", ".class", "tag.class", "tag:pseudo".
struct Selector {
  std::string tag, className, pseudo;
  bool valid = true;
};

// Selectors with combinators, attribute tests or "*" are marked invalid and skipped. For example,
// "a.nav:hover" gives tag "a", class "nav" and pseudo "hover", while ".warn" leaves the tag empty.
Selector splitSelector(const std::string& text) {
  Selector selector;
  if (text.find_first_of(" >+~[*") != std::string::npos) {
    selector.valid = false;
    return selector;
  }
  const std::size_t colon = text.find(':');
  const std::string head = text.substr(0, colon);
  if (colon != std::string::npos) selector.pseudo = text.substr(colon + 1);
  const std::size_t dot = head.find('.');
  selector.tag = head.substr(0, dot);
  if (dot != std::string::npos) selector.className = head.substr(dot + 1);
  return selector;
}

// pseudo: "link" for an <a href>, "hover" for one under the pointer, "" otherwise.
TextStyle computeStyle(const TextStyle& parent, const std::string& tag, const std::vector<std::string>& classes,
                       const std::string& pseudo, const std::vector<StyleRule>& sheet) {
  // Starting from the parent's style means every property not set below is inherited.
  TextStyle style = parent;
  applyTagDefaults(style, tag, !pseudo.empty());
  auto hasClass = [&](const std::string& name) {
    return std::find(classes.begin(), classes.end(), name) != classes.end();
  };
  // Less specific rules first, so more specific ones win: "tag", then
  // ".class", then "tag.class" and "tag:pseudo". A hovered link also
  // matches :link; a:hover follows a:link in the sheet and overrides it.
  for (int pass = 0; pass < 3; ++pass) {
    // The sheet is parsed again in each pass. Within a pass, a later rule overrides an earlier
    // one.
    for (const StyleRule& rule : sheet) {
      const Selector selector = splitSelector(rule.selector);
      if (!selector.valid) continue;
      const bool hasTag = !selector.tag.empty(), hasClassPart = !selector.className.empty();
      const bool hasPseudo = !selector.pseudo.empty();
      // "p" ranks 0, ".note" ranks 1, and "p.note" and "a:link" rank 2.
      const int rank = hasPseudo || (hasTag && hasClassPart) ? 2 : hasClassPart ? 1 : 0;
      if (rank != pass) continue;
      if (hasTag && selector.tag != tag) continue;
      if (hasClassPart && !hasClass(selector.className)) continue;
      // A selector with neither tag nor class, such as ":hover", never matches.
      if (!hasTag && !hasClassPart) continue;
      // A hovered link takes "a:link" and then "a:hover". A plain link skips "a:hover". A non-link
      // element skips both.
      if (hasPseudo && selector.pseudo != pseudo && !(pseudo == "hover" && selector.pseudo == "link")) continue;
      // Declarations get the parent's font size, not the size the tag defaults may just have set.
      applyDeclarations(style, rule.declarations, parent.fontSizePt);
    }
  }
  return style;
}

// One open element. style is its normal look and hovered its look while its link is under the
// pointer; hovered is set only inside a link. link is an index into the result's links, or -1.
struct Element {
  std::string tag;
  TextStyle style;
  std::optional<TextStyle> hovered;
  std::vector<std::string> classes;
  int link = -1;
};

// The caller has range-checked the code point, and the returned length is used, so no terminator
// is needed.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
  char buffer[6];
  const int length = g_unichar_to_utf8(codePoint, buffer);
  out.append(buffer, static_cast<std::size_t>(length));
}

// Decodes the reference at html[at] == '&'. Returns the bytes consumed, 0
// when it is no reference (the '&' is then text).
std::size_t decodeEntity(std::string_view html, std::size_t at, std::string& out) {
  // A ';' more than 12 bytes after the '&' counts as no reference.
  const std::size_t semicolon = html.find(';', at + 1);
  if (semicolon == std::string_view::npos || semicolon - at > 12) return 0;
  const std::string name(html.substr(at + 1, semicolon - at - 1));
  if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    // At most eight digits keeps the number within an unsigned long before the range check.
    if (digits.empty() || digits.size() > 8) return 0;
    for (char c : digits) {
      if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !std::isdigit(static_cast<unsigned char>(c))) return 0;
    }
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    // NUL, surrogates and values past Unicode are no characters.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    // A numeric carriage return is consumed but adds nothing, matching how the main loop drops a
    // raw '\r'.
    if (value == '\r') return semicolon - at + 1;
    appendUtf8(out, static_cast<std::uint32_t>(value));
    return semicolon - at + 1;
  }
  static const struct {
    const char* name;
    std::uint32_t codePoint;
  } kNamed[] = {{"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
                {"nbsp", 0x00A0},  {"copy", 0x00A9},  {"reg", 0x00AE},    {"middot", 0x00B7}, {"times", 0x00D7},
                {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026}, {"ldquo", 0x201C},  {"rdquo", 0x201D}};
  // Names match case-sensitively, so "&AMP;" stays text.
  for (const auto& entity : kNamed) {
    if (name == entity.name) {
      appendUtf8(out, entity.codePoint);
      return semicolon - at + 1;
    }
  }
  // An unknown name such as "&foo;" returns 0, and the '&' is kept.
  return 0;
}

// The end of a tag that starts at html[at] == '<', honouring quoted values;
// npos when the tag never ends.
std::size_t tagEnd(std::string_view html, std::size_t at) {
  // quote holds the open quote character. A '>' inside it does not end the tag: in <a
  // title="x>y">, the tag ends at the last '>'.
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    } else if (c == '<') {
      return std::string_view::npos;  // a new tag before this one ended: this was text
    }
  }
  return std::string_view::npos;
}

struct Tag {
  std::string name;
  bool closing = false;
  bool selfClosing = false;
  std::vector<std::pair<std::string, std::string>> attributes;

  // Keys were lower-cased when read, so callers pass lower-case keys. With duplicate keys, the
  // first one wins.
  const std::string* attribute(const std::string& key) const {
    for (const auto& [name, value] : attributes) {
      if (name == key) return &value;
    }
    return nullptr;
  }
};

// Attribute values keep their character references decoded.
std::string decodeText(std::string_view text) {
  // Unrecognised references stay as literal text, as in body text.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (std::size_t used = decodeEntity(text, i, out)) {
        i += used - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// inside is the text between '<' and '>'. For example, a href="x" / gives name "a", href "x" and
// selfClosing true. The name stops at the first character that is not alphanumeric or '-'.
Tag readTag(std::string_view inside) {
  Tag tag;
  std::size_t i = 0;
  if (i < inside.size() && inside[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const std::size_t nameStart = i;
  while (i < inside.size() && (std::isalnum(static_cast<unsigned char>(inside[i])) || inside[i] == '-')) ++i;
  tag.name = lower(inside.substr(nameStart, i - nameStart));
  while (i < inside.size()) {
    while (i < inside.size() && (std::isspace(static_cast<unsigned char>(inside[i])) || inside[i] == '/')) {
      // Only a '/' that is the very last character marks the tag self-closing.
      if (inside[i] == '/' && i + 1 == inside.size()) tag.selfClosing = true;
      ++i;
    }
    const std::size_t keyStart = i;
    while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '=' &&
           inside[i] != '/') {
      ++i;
    }
    // A character that starts no key, such as a stray '=', is skipped so the loop always advances.
    if (i == keyStart) {
      if (i < inside.size()) ++i;
      continue;
    }
    std::string key = lower(inside.substr(keyStart, i - keyStart));
    std::string value;
    while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
    if (i < inside.size() && inside[i] == '=') {
      ++i;
      while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
      if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
        const char quote = inside[i++];
        // An unclosed quote takes the rest of the tag as the value. end + 1 then passes the size,
        // and the loop stops.
        const std::size_t end = std::min(inside.find(quote, i), inside.size());
        value = decodeText(inside.substr(i, end - i));
        i = end + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        value = decodeText(inside.substr(valueStart, i - valueStart));
      }
    }
    // A key with no '=' gets an empty value.
    tag.attributes.emplace_back(std::move(key), std::move(value));
  }
  return tag;
}

// Splits the lower-cased class attribute on whitespace. Duplicates are kept.
std::vector<std::string> classesOf(const Tag& tag) {
  std::vector<std::string> classes;
  if (const std::string* value = tag.attribute("class")) {
    const std::string text = lower(*value);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t start = text.find_first_not_of(" \t\r\n", at);
      if (start == std::string::npos) break;
      const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
      classes.push_back(text.substr(start, end - start));
      at = end;
    }
  }
  return classes;
}

class Builder {
 public:
  // body is the bottom of the stack, and close() never removes index 0, so stack_.back() always
  // exists.
  Builder(const std::vector<StyleRule>& sheet) : sheet_(sheet) {
    Element body;
    body.tag = "body";
    body.style = computeStyle(TextStyle{}, "body", {}, "", sheet_);
    stack_.push_back(std::move(body));
  }

  // Runs are byte ranges into the text. Inside a link, the chunk is also added to that link's
  // text.
  void text(std::string_view chunk) {
    if (chunk.empty()) return;
    const Element& top = stack_.back();
    const std::size_t start = result_.text.size();
    result_.text.append(chunk);
    if (top.link >= 0) result_.links[static_cast<std::size_t>(top.link)].text.append(chunk);
    if (!result_.runs.empty()) {
      RichTextRun& last = result_.runs.back();
      // Adjacent text with the same look and link extends the last run: "<b>a</b><b>b</b>" gives
      // one bold run over "ab".
      if (last.end == start && last.link == top.link && last.style == top.style && last.hovered == top.hovered) {
        last.end = result_.text.size();
        return;
      }
    }
    result_.runs.push_back({start, result_.text.size(), top.style, top.link, top.hovered});
  }

  void open(const Tag& tag) {
    const std::string& name = tag.name;
    if (name == "br") {
      text("\n");
      return;
    }
    // These elements are never pushed, so their closing tags are ignored too.
    if (name == "body" || name == "html" || name == "head") return;
    // This runs before the void check, so <hr> still breaks the line.
    if (isBlock(name)) lineBreak();
    if (isVoid(name) || tag.selfClosing) return;
    const Element& parent = stack_.back();
    Element element;
    element.tag = name;
    element.classes = classesOf(tag);
    // Inherits the enclosing link, so text in <a><b>x</b></a> still counts toward the link.
    element.link = parent.link;
    const std::string* href = name == "a" ? tag.attribute("href") : nullptr;
    if (href != nullptr) {
      element.link = static_cast<int>(result_.links.size());
      result_.links.push_back({*href, ""});
      element.style = computeStyle(parent.style, name, element.classes, "link", sheet_);
      // A link nested in a hovered element starts its hover look from the parent's hovered style.
      element.hovered = computeStyle(parent.hovered.value_or(parent.style), name, element.classes, "hover", sheet_);
    } else {
      element.style = computeStyle(parent.style, name, element.classes, "", sheet_);
      // Outside links, hovered stays empty. Inside a link, each descendant carries both looks.
      if (parent.hovered) element.hovered = computeStyle(*parent.hovered, name, element.classes, "", sheet_);
    }
    stack_.push_back(std::move(element));
  }

  void close(const Tag& tag) {
    // Finds the nearest open element with that name and drops it with everything above it, so
    // "<b><i>x</b>" closes the i as well. Index 0 is never examined.
    for (std::size_t i = stack_.size(); i-- > 1;) {
      if (stack_[i].tag != tag.name) continue;
      stack_.resize(i);
      if (isBlock(tag.name)) lineBreak();
      return;
    }
    // A closing tag with no open element is ignored.
  }

  // Moves the result out, leaving the builder's result moved-from.
  RichText finish() { return std::move(result_); }

 private:
  void lineBreak() {
    // Adds no break at the very start and never two in a row, so nested blocks yield a single line
    // break.
    if (!result_.text.empty() && result_.text.back() != '\n') text("\n");
  }

  const std::vector<StyleRule>& sheet_;
  std::vector<Element> stack_;
  RichText result_;
};

// Content of these elements is never shown.
bool skipsContent(const std::string& tag) { return tag == "script" || tag == "style" || tag == "title"; }

}  // namespace

RichText parseRichText(std::string_view html, const std::vector<StyleRule>& sheet) {
  // Invalid UTF-8 is replaced first, so every later byte belongs to valid UTF-8.
  gchar* repaired = g_utf8_make_valid(html.data(), static_cast<gssize>(html.size()));
  const std::string source = repaired;
  g_free(repaired);
  const std::string_view input(source);

  Builder builder(sheet);
  std::string pending;
  auto flush = [&] {
    builder.text(pending);
    pending.clear();
  };
  std::size_t i = 0;
  while (i < input.size()) {
    const char c = input[i];
    if (c == '<') {
      // An unterminated comment hides the rest of the input.
      if (input.compare(i, 4, "<!--") == 0) {
        const std::size_t end = input.find("-->", i + 4);
        i = end == std::string_view::npos ? input.size() : end + 3;
        continue;
      }
      const char next = i + 1 < input.size() ? input[i + 1] : '\0';
      const bool startsTag =
          std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' || next == '?';
      const std::size_t end = startsTag ? tagEnd(input, i) : std::string_view::npos;
      if (end == std::string_view::npos) {
        pending += '<';
        ++i;
        continue;
      }
      // Pending text is flushed first, so it takes the style in effect before this tag.
      flush();
      const std::string_view inside = input.substr(i + 1, end - i - 1);
      i = end + 1;
      if (next == '!' || next == '?') continue;  // doctype, processing instruction
      const Tag tag = readTag(inside);
      // A tag with no name, such as "</>", is dropped.
      if (tag.name.empty()) continue;
      if (tag.closing) {
        builder.close(tag);
      } else if (skipsContent(tag.name)) {
        // The search for the closing tag is case-insensitive. If no closing tag is found,
        // everything after the opening tag is discarded.
        const std::size_t close = lower(input.substr(i)).find("</" + tag.name);
        if (close == std::string::npos) break;
        const std::size_t closeEnd = input.find('>', i + close);
        i = closeEnd == std::string_view::npos ? input.size() : closeEnd + 1;
      } else {
        builder.open(tag);
      }
    } else if (c == '&') {
      // decodeEntity appends the character straight to pending.
      if (std::size_t used = decodeEntity(input, i, pending)) {
        i += used;
      } else {
        pending += '&';
        ++i;
      }
    } else {
      // Carriage returns are dropped, so CRLF becomes LF.
      if (c != '\r') pending += c;
      ++i;
    }
  }
  // Text after the last tag is not lost.
  flush();
  return builder.finish();
}

}  // namespace vantelo::controls
