#include "hostile_xml.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace velmora::test {

namespace {

std::string times(const std::string& text, std::size_t count) {
  std::string result;
  result.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) result += text;
  return result;
}

// `unit` as often as it fits in `room` bytes, at least once.
std::string fill(const std::string& unit, std::size_t room) { return times(unit, std::max<std::size_t>(1, room / unit.size())); }

// `make(i)` for i = 0, 1, ... as long as the pieces fit in `room` bytes (at least one).
template <typename Make>
std::string fillWith(std::size_t room, Make make) {
  std::string result;
  for (std::size_t i = 0;; ++i) {
    std::string piece = make(i);
    if (i > 0 && result.size() + piece.size() > room) return result;
    result += piece;
  }
}

// What is left of `size` bytes once `fixed` (the document without its filling) is there.
std::size_t room(std::size_t size, const std::string& fixed) { return size > fixed.size() + 64 ? size - fixed.size() - 64 : 0; }

// The entities name0 .. name<levels>: the first holds `first`, each next one `fanOut` references
// to the one before. A parameter entity's references are spelled with "&#37;" for "%", as they must
// be inside a declaration.
std::string chain(const std::string& name, const std::string& first, int levels, int fanOut, bool parameter = false) {
  const std::string declare = parameter ? "<!ENTITY % " : "<!ENTITY ";
  const std::string refer = parameter ? "&#37;" : "&";
  std::string declarations = declare + name + "0 \"" + first + "\">";
  for (int level = 1; level <= levels; ++level)
    declarations += declare + name + std::to_string(level) + " \"" +
                    times(refer + name + std::to_string(level - 1) + ";", std::size_t(fanOut)) + "\">";
  return declarations;
}

// A row whose document fills one place of the feed up to the size: `filled(room)` gives the
// declarations, text, attribute, attributes and elements for that much room.
struct Places {
  std::string declarations;
  std::string text = "x";
  std::string attribute = "x";
  std::string attributes;
  std::string elements;
};

Places with(std::string declarations, std::string text = "x", std::string attribute = "x") {
  Places places;
  places.declarations = std::move(declarations);
  places.text = std::move(text);
  places.attribute = std::move(attribute);
  return places;
}

HostileDocument compose(const FeedFrame& frame, const Places& places, std::string readText = "x",
                        std::string readAttribute = "x") {
  return {feedDocument(frame, places.declarations, places.text, places.attribute, places.attributes, places.elements),
          std::move(readText), std::move(readAttribute)};
}

// The size left for the filling of a row whose fixed places are `fixed`.
std::size_t roomFor(const FeedFrame& frame, std::size_t size, const Places& fixed) {
  return room(size, feedDocument(frame, fixed.declarations, fixed.text, fixed.attribute, fixed.attributes, fixed.elements));
}

const std::string text4000(4000, 'x');

// Release notes as a message may carry them, in one unit: lists inside lists, a table inside a table.
const std::string markupUnit =
    "<ul><li><b>Faster export</b> of <i>large</i> pictures<ul><li>PNG <span>and</span> WebP</li><li>JPEG</li></ul>"
    "</li><li>Smaller <a href=\"https://example.test/notes\">files</a></li></ul><table border=\"1\"><tr><td>Format</td>"
    "<td><table><tr><td>PNG</td><td>-20%</td></tr><tr><td>JPEG</td><td>-10%</td></tr></table></td></tr></table>";

// Markup of at most `characters` characters (one unit at least), as text: in a CDATA section.
HostileDocument markupDocument(const FeedFrame& frame, std::size_t characters) {
  const std::string markup = messageMarkup(characters);
  return compose(frame, with({}, "<![CDATA[" + markup + "]]>"), markup);
}
const std::string elementEntity = "<!ENTITY e \"" + times("<a/>", 1000) + "\">";

HostileDocument elementEntityDocument(const FeedFrame& frame, std::size_t size) {
  Places places = with(elementEntity);
  places.text = fill("&e;", roomFor(frame, size, places));
  return compose(frame, places);
}

// The document `make(payload)` makes for a payload of `size` bytes, or of less when its encoding
// takes more bytes per character, so that the encoded document is at most about `size` bytes.
template <typename Make>
HostileDocument encodedWithin(std::size_t size, Make make) {
  HostileDocument document = make(size);
  if (document.bytes.size() > size) document = make(std::size_t(double(size) * double(size) / double(document.bytes.size())));
  return document;
}

std::string utf16le(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

}  // namespace

std::string messageMarkup(std::size_t characters) { return fill(markupUnit, characters); }

const FeedFrame kMessageFeedFrame{
    "feed", "<feed><message><id>m</id><title>{text}</title><content>C</content><actions><action title=\"{attribute}\" "
            "url=\"https://x.test/a\"{attributes}/></actions>{elements}</message></feed>"};

std::string feedDocument(const FeedFrame& frame, const std::string& declarations, const std::string& text,
                         const std::string& attribute, const std::string& attributes, const std::string& elements) {
  std::string document;
  if (!declarations.empty()) document = "<!DOCTYPE " + frame.root + " [" + declarations + "]>";
  const std::pair<std::string_view, const std::string*> places[] = {
      {"{text}", &text}, {"{attribute}", &attribute}, {"{attributes}", &attributes}, {"{elements}", &elements}};
  for (std::size_t at = 0; at < frame.body.size();) {
    bool replaced = false;
    for (const auto& [name, value] : places) {
      if (frame.body.compare(at, name.size(), name) == 0) {
        document += *value;
        at += name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) document += frame.body[at++];
  }
  return document;
}

std::vector<HostileXml> hostileXml(const std::vector<std::string>& encodings, const XmlEncoder& encode) {
  using V = XmlVerdict;
  const std::string expands = "document expands to more than";
  std::vector<HostileXml> rows{
      // --- Entities that expand: refused once the parser's amplification limit or the size bound
      // is passed, whichever comes first.
      {"entity expansion", "an element entity", elementEntityDocument, V::Refused, V::Refused, expands},
      // One attribute value of 120 million characters at 30,000 references: the parser builds a
      // value whole before it hands it over.
      {"entity expansion", "a text entity in an attribute",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY t \"" + text4000 + "\">");
         places.attribute = fill("&t;", roomFor(frame, size, places));
         return compose(frame, places);
       },
       V::Refused, V::Refused, expands},
      {"entity expansion", "an entity chain",
       [](const FeedFrame& frame, std::size_t) {
         return compose(frame, with(chain("c", "laugh", 9, 10), "&c9;", "&c9;"));
       },
       V::Refused, V::Refused, expands},
      {"entity expansion", "a nested chain of small entities",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with(chain("n", times("<a/>", 10), 2, 9));
         places.text = fill("&n2;", roomFor(frame, size, places));
         return compose(frame, places);
       },
       V::Refused, V::Refused, expands},
      {"entity expansion", "a reference spelled with character references",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY t \"" + text4000 + "\"><!ENTITY r \"&#38;t;\">");
         places.attribute = fill("&r;", roomFor(frame, size, places));
         return compose(frame, places);
       },
       V::Refused, V::Refused, expands},
      {"entity expansion", "an entity in an attribute default",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY t \"" + text4000 + "\"><!ATTLIST a v CDATA \"&t;\">");
         places.text = fill("<a/>", roomFor(frame, size, places));
         return compose(frame, places);
       },
       V::Refused, V::Refused, expands},

      // --- Parameter entities: never read, so what they would declare or expand to does not exist.
      {"parameter entities", "a parameter entity declaring the element entity",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY % p \"<!ENTITY e '" + times("<a/>", 1000) + "'>\"> %p;");
         places.text = fill("&e;", roomFor(frame, size, places));
         return compose(frame, places, "");
       },
       V::Read, V::Read, {}},
      {"parameter entities", "a parameter entity chain",
       [](const FeedFrame& frame, std::size_t size) {
         const std::string declarations = chain("p", "<!-- " + std::string(100, 'x') + " -->", 5, 2, true);
         Places places = with(declarations);
         places.declarations += fill("%p5;", roomFor(frame, size, places));
         return compose(frame, places);
       },
       V::Read, V::Read, {}},
      // Two entities per level, each referring to both of the level below: the work doubles at every
      // level for a reader that expands them.
      {"parameter entities", "nested parameter entities declared in pairs",
       [](const FeedFrame& frame, std::size_t size) {
         const std::size_t space = roomFor(frame, size, with("<!ENTITY % a0 \"<!ENTITY d 'x'>\">%a0;"));
         std::string declarations = "<!ENTITY % a0 \"<!ENTITY d 'x'>\"><!ENTITY % b0 \"<!ENTITY d 'y'>\">";
         std::size_t top = 0;
         declarations += fillWith(space, [&](std::size_t i) {
           const std::string level = std::to_string(i + 1), below = std::to_string(i);
           top = i + 1;
           return "<!ENTITY % a" + level + " \"&#37;a" + below + ";&#37;b" + below + ";\"><!ENTITY % b" + level +
                  " \"&#37;b" + below + ";&#37;a" + below + ";\">";
         });
         return compose(frame, with(declarations + "%a" + std::to_string(top) + ";"));
       },
       V::Read, V::Read, {}},

      // --- Names whose bytes differ but decode to the same text when bad bytes become U+FFFD: the
      // reference names no declared entity, and a name holding U+FFFD is no XML name. Read as UTF-8
      // text, the bad bytes take three bytes each, which can also make the text too large.
      {"names that decode alike", "an entity referred to by a name of other bad bytes",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY a\xFF \"" + text4000 + "\">");
         places.text = fill("&a\xFE;", roomFor(frame, size, places) / 2);
         return compose(frame, places);
       },
       V::Unreadable, V::NotRead, {}},
      {"names that decode alike", "the same in a feed declared ISO-8859-1",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY a\xFF \"" + text4000 + "\">");
         places.text = fill("&a\xFE;", roomFor(frame, size, places) / 2);
         HostileDocument document = compose(frame, places);
         document.bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + document.bytes;
         return document;
       },
       V::Unreadable, V::NotRead, {}},

      // --- Many attributes in one start tag: each is compared with the others for duplicates.
      {"many attributes", "one element with many attributes",
       [](const FeedFrame& frame, std::size_t size) {
         Places places;
         places.attributes = fillWith(roomFor(frame, size, places),
                                      [](std::size_t i) { return " a" + std::to_string(i) + "=\"v\""; });
         return compose(frame, places);
       },
       V::ReadOrRefused, V::ReadOrRefused, {}},
      {"many attributes", "namespace declarations",
       [](const FeedFrame& frame, std::size_t size) {
         Places places;
         places.attributes = fillWith(roomFor(frame, size, places), [](std::size_t i) {
           return " xmlns:p" + std::to_string(i) + "=\"urn:x:" + std::to_string(i) + "\"";
         });
         return compose(frame, places);
       },
       V::ReadOrRefused, V::ReadOrRefused, {}},

      // --- Attribute-list declarations, each met again by the elements they are for.
      {"attribute-list declarations", "many defaults for one element",
       [](const FeedFrame& frame, std::size_t size) {
         const std::size_t half = roomFor(frame, size, Places()) / 2;
         Places places = with(fillWith(half, [](std::size_t i) { return "<!ATTLIST x a" + std::to_string(i) + " CDATA \"v\">"; }));
         places.elements = fill("<x/>", half);
         return compose(frame, places);
       },
       V::NotRead, V::NotRead, {}},
      // Declared without a default, an attribute is never handed over, but the parser walks it at
      // every start tag of its element all the same; and it keeps every repeat of a declaration.
      // An eighth of the document declares (tens of thousands of attributes at the size bound), the
      // rest uses the element.
      {"attribute-list declarations", "attributes declared without a default and never used",
       [](const FeedFrame& frame, std::size_t size) {
         const std::size_t space = roomFor(frame, size, with("<!ATTLIST x>"));
         Places places = with("<!ATTLIST x" +
                              fillWith(space / 8, [](std::size_t i) { return " a" + std::to_string(i) + " CDATA #IMPLIED"; }) +
                              ">");
         places.elements = fill("<x/>", space - space / 8);
         return compose(frame, places);
       },
       V::Refused, V::Refused, "document's start tags walk more than"},
      {"attribute-list declarations", "one attribute declared again and again",
       [](const FeedFrame& frame, std::size_t size) {
         const std::size_t space = roomFor(frame, size, with("<!ATTLIST x>"));
         Places places = with("<!ATTLIST x" + fill(" a CDATA #IMPLIED", space / 8) + ">");
         places.elements = fill("<x/>", space - space / 8);
         return compose(frame, places);
       },
       V::Refused, V::Refused, "document's start tags walk more than"},
      {"attribute-list declarations", "declarations for many elements",
       [](const FeedFrame& frame, std::size_t size) {
         const std::size_t half = roomFor(frame, size, Places()) / 2;
         Places places = with(fillWith(half, [](std::size_t i) { return "<!ATTLIST x" + std::to_string(i) + " a CDATA \"v\">"; }));
         places.elements = fillWith(half, [](std::size_t i) { return "<x" + std::to_string(i) + "/>"; });
         return compose(frame, places);
       },
       V::ReadOrRefused, V::ReadOrRefused, {}},

      // --- Entity fan-out: references that expand to references, delivering nothing, are stopped
      // by the amplification limit; many references to a small entity deliver no more than the
      // document holds and are read.
      {"entity fan-out", "empty entities referred to many times over",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY e0 \"\"><!ENTITY e1 \"" + times("&e0;", 100) + "\">");
         places.text = fill("&e1;", roomFor(frame, size, places));
         return compose(frame, places, "");
       },
       V::Refused, V::Refused, expands},
      {"entity fan-out", "a small entity referred to many times",
       [](const FeedFrame& frame, std::size_t size) {
         Places places = with("<!ENTITY a \"x\">");
         places.text = fill("&a;", roomFor(frame, size, places));
         return compose(frame, places, std::string(places.text.size() / 3, 'x'));
       },
       V::Read, V::Read, {}},

      // Each entity is handed over once: no more than the document holds.
      {"entity fan-out", "many distinct entities, each used once",
       [](const FeedFrame& frame, std::size_t size) {
         std::string declarations, references, text;
         const std::size_t space = roomFor(frame, size, Places());
         for (std::size_t i = 0;; ++i) {
           const std::string name = "e" + std::to_string(i);
           std::string value = name + ":";
           value.resize(150, 'x');
           const std::string declaration = "<!ENTITY " + name + " \"" + value + "\">";
           const std::string reference = "&" + name + ";";
           if (i > 0 && declarations.size() + references.size() + declaration.size() + reference.size() > space) break;
           declarations += declaration;
           references += reference;
           text += value;
         }
         return compose(frame, with(declarations, references), text);
       },
       V::Read, V::Read, {}},

      // --- Long messages: text handed over whole, as a feed may hold it. What shows a message
      // bounds what it shows, not the reader.
      {"long messages", "a long text",
       [](const FeedFrame& frame, std::size_t size) {
         Places places;
         places.text = std::string(roomFor(frame, size, places), 'x');
         return compose(frame, places, places.text);
       },
       V::Read, V::Read, {}},
      {"long messages", "a long text of markup",
       [](const FeedFrame& frame, std::size_t size) {
         return markupDocument(frame, roomFor(frame, size, with({}, "<![CDATA[]]>")));
       },
       V::Read, V::Read, {}},
      {"long messages", "markup just under what a notification shows",
       [](const FeedFrame& frame, std::size_t) { return markupDocument(frame, kNotificationShownCharacters - 1); },
       V::Read, V::Read, {}},

      // --- Elements.
      {"many small elements", "many small elements",
       [](const FeedFrame& frame, std::size_t size) {
         Places places;
         places.elements = fill("<a/>", roomFor(frame, size, places));
         return compose(frame, places);
       },
       V::Read, V::Read, {}},
      {"many small elements", "elements nested past the bound",
       [](const FeedFrame& frame, std::size_t size) {
         Places places;
         const std::size_t levels = roomFor(frame, size, places) / 7;
         places.elements = times("<n>", levels) + times("</n>", levels);
         return compose(frame, places);
       },
       V::Refused, V::Refused, "document nests deeper than 64 levels"},

      // --- Feeds that are read as before.
      {"read", "a few small entities",
       [](const FeedFrame& frame, std::size_t) {
         return compose(frame, with("<!ENTITY n \"Zelto\"><!ENTITY u \"https://example.test\">", "&n; and &n;", "&u;/&n;"),
                        "Zelto and Zelto", "https://example.test/Zelto");
       },
       V::Read, V::Read, {}},
      {"read", "an external entity, never read",
       [](const FeedFrame& frame, std::size_t) {
         return compose(frame, with("<!ENTITY x SYSTEM \"file:///etc/passwd\">", "see &x;here"), "see here");
       },
       V::Read, V::Read, {}},
      {"read", "release notes in CDATA that mention a declaration and an entity",
       [](const FeedFrame& frame, std::size_t) {
         const std::string notes = "<p>Write <!ENTITY nbsp \"&#160;\"> to use &nbsp; in a name.</p>";
         return compose(frame, with("<!-- release notes -->", "<![CDATA[" + notes + "]]>"), notes);
       },
       V::Read, V::Read, {}},
      {"read", "a feed in UTF-16 with a few small entities",
       [](const FeedFrame& frame, std::size_t) {
         HostileDocument document = compose(frame, with("<!ENTITY n \"Zelto\">", "&n; &n;", "&n;"), "Zelto Zelto", "Zelto");
         document.bytes = utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + document.bytes);
         return document;
       },
       V::Read, V::Unreadable, {}},
  };

  // --- Encodings: nothing in another encoding is read, whether the parser knows it (the payload
  // expands) or not.
  for (const std::string& name : encodings) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"" + name + "\"?>";
    rows.push_back({"encodings", "declared " + name + " in ASCII, the rest in it",
                    [=](const FeedFrame& frame, std::size_t size) {
                      return encodedWithin(size, [&](std::size_t payload) {
                        HostileDocument document = elementEntityDocument(frame, payload);
                        const auto rest = encode(name, document.bytes);
                        document.bytes = declaration + rest.value_or(document.bytes);
                        return document;
                      });
                    },
                    V::NotRead, V::NotRead, {}});
    rows.push_back({"encodings", "all in " + name,
                    [=](const FeedFrame& frame, std::size_t size) {
                      return encodedWithin(size, [&](std::size_t payload) {
                        HostileDocument document = elementEntityDocument(frame, payload);
                        document.bytes = encode(name, declaration + document.bytes).value_or(document.bytes);
                        return document;
                      });
                    },
                    V::NotRead, V::NotRead, {}});
  }
  return rows;
}

}  // namespace velmora::test
