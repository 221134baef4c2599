// The reader of network XML documents: the events it hands over and the text between markup as Qt's
// DOM reads it, the encodings it reads, each of its bounds, exceptions of the handler, and the whole
// table of hostile documents, each read in a child process bounded in processor time and address
// space.
#include "velmora/util/xml_reader.h"

#include "hostile_xml.h"
#include "resource_limits.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using velmora::xml::Outcome;
using Status = velmora::xml::Outcome::Status;

// Writes the events as one line: "<name a=v>" with the depth, "</name>", text in brackets (the pieces
// of one run joined).
class Transcript final : public velmora::xml::Handler {
 public:
  // One string for the whole document, so a single comparison covers both the events and their
  // order.
  std::string events;

  void startElement(int depth, std::string_view name, const velmora::xml::Attributes& attributes) override {
    events += "<" + std::string(name) + "@" + std::to_string(depth);
    for (std::size_t i = 0; i < attributes.size(); ++i)
      events += " " + std::string(attributes.name(i)) + "=" + std::string(attributes.value(i));
    events += ">";
    // Markup ends the run of text, so the next piece opens a bracket of its own.
    inText_ = false;
  }
  void endElement(int, std::string_view name) override {
    events += "</" + std::string(name) + ">";
    inText_ = false;
  }
  void text(std::string_view piece) override {
    // A further piece goes in front of the closing bracket: "[ab]" and then "c" give "[abc]". The
    // reader may cut text wherever it likes without changing the transcript.
    if (inText_)
      events.insert(events.size() - 1, piece);
    else
      events += "[" + std::string(piece) + "]";
    inText_ = true;
  }

 private:
  // True while the last event was text, which means that events ends with a "]" that can still be
  // moved.
  bool inText_ = false;
};

Outcome read(const std::string& document, Transcript& transcript,
             velmora::xml::Input input = velmora::xml::Input::Declared, const velmora::xml::Limits& limits = {}) {
  return velmora::xml::read(document, input, transcript, limits);
}

// For documents that must be readable. A failed status is reported with its reason, and the events
// so far are returned all the same.
std::string events(const std::string& document, velmora::xml::Input input = velmora::xml::Input::Declared) {
  Transcript transcript;
  const Outcome outcome = read(document, transcript, input);
  EXPECT_EQ(outcome.status, Status::Read) << outcome.reason;
  return transcript.events;
}

TEST(XmlReader, EventsInDocumentOrder) {
  struct Case {
    const char* what;
    std::string document;
    std::string events;
  };
  // In the normalisation case the newline written as &#10; survives, while the literal tab and the
  // CR LF pair each become one space. In the defaults case the written w="1" hides the default
  // "e", and v is added behind it.
  const Case cases[] = {
      {"elements, attributes and depth", "<r a=\"1\" b='2'><c>x</c><d/></r>", "<r@1 a=1 b=2><c@2>[x]</c><d@2></d></r>"},
      {"no namespace processing", "<p:r xmlns:p=\"urn:p\"><p:c p:a=\"1\"/></p:r>",
       "<p:r@1 xmlns:p=urn:p><p:c@2 p:a=1></p:c></p:r>"},
      {"attribute values normalised", "<r a=\"x&#10;y\tz\r\nw\"/>", "<r@1 a=x\ny z w></r>"},
      {"defaults of the document type after the written attributes",
       "<!DOCTYPE r [<!ATTLIST c v CDATA \"d\" w CDATA \"e\">]><r><c w=\"1\"/></r>", "<r@1><c@2 w=1 v=d></c></r>"},
      {"entities and character references replaced",
       "<!DOCTYPE r [<!ENTITY n \"Zelto\">]><r>&n; &amp; &#x1F600; &lt;</r>", "<r@1>[Zelto & \xF0\x9F\x98\x80 <]</r>"},
      {"an external entity reads as nothing", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>a&x;b</r>",
       "<r@1>[ab]</r>"},
      {"an element in an entity", "<!DOCTYPE r [<!ENTITY e \"<b/> \">]><r>x&e;y</r>", "<r@1>[x]<b@2></b>[ y]</r>"},
      // Text that is only white space between two pieces of markup reads as nothing.
      {"white space between elements", "<r>\n  <c> </c>\r\n\t<d>\xC2\xA0\xE3\x80\x80</d>\n</r>", "<r@1><c@2></c><d@2></d></r>"},
      {"white space by reference", "<!DOCTYPE r [<!ENTITY sp \" \">]><r><c>&#32;&#160;&sp;</c></r>",
       "<r@1><c@2></c></r>"},
      {"white space before text is kept", "<!DOCTYPE r [<!ENTITY sp \" \">]><r>&sp;\xE3\x80\x80x </r>",
       "<r@1>[ \xE3\x80\x80x ]</r>"},
      // (The handler does not see where one run of text ends and the next begins: the dropped white
      // space shows it.)
      {"comments and processing instructions end a run", "<r>a<!--c--> <?p d?> b</r>", "<r@1>[a b]</r>"},
      {"CDATA is always text", "<r> <![CDATA[ ]]> <![CDATA[]]>a<![CDATA[b]]>c</r>", "<r@1>[ abc]</r>"},
      {"a run whole across entities", "<!DOCTYPE r [<!ENTITY x \"x\">]><r> &x; </r>", "<r@1>[ x ]</r>"},
      // The version in the XML declaration is not looked at.
      {"version 1.1", "<?xml version=\"1.1\"?><r>x</r>", "<r@1>[x]</r>"},
      {"version 2.7", "<?xml version='2.7' encoding='UTF-8'?><r>x</r>", "<r@1>[x]</r>"},
  };
  for (const Case& c : cases) EXPECT_EQ(events(c.document), c.events) << c.what;
}

TEST(XmlReader, Encodings) {
  // UTF-16 after a byte-order mark, and from its first bytes.
  std::string utf16 = "\xFF\xFE";
  // Widens each one-byte character to two bytes, low byte first: E9 becomes E9 00, which is U+00E9
  // and comes out as C3 A9 in UTF-8.
  for (const char c : std::string("<r a=\"\xE9\">x</r>")) utf16 += std::string{c, '\0'};
  EXPECT_EQ(events(utf16), "<r@1 a=\xC3\xA9>[x]</r>");
  // Without the mark, the zero byte after '<' has to be enough to recognise the encoding.
  EXPECT_EQ(events(utf16.substr(2)), "<r@1 a=\xC3\xA9>[x]</r>");
  EXPECT_EQ(events("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>"), "<r@1>[\xC3\xA9]</r>");
  EXPECT_EQ(events("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>a</r>"), "<r@1>[a]</r>");
  // Read as UTF-8 whatever the document declares.
  EXPECT_EQ(events("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\xA9</r>", velmora::xml::Input::Utf8),
            "<r@1>[\xC3\xA9]</r>");
  // The same declaration makes the document unreadable below when the input is Declared; here it
  // is ignored.
  EXPECT_EQ(events("<?xml version=\"1.0\" encoding=\"IBM037\"?><r>a</r>", velmora::xml::Input::Utf8), "<r@1>[a]</r>");

  struct Case {
    const char* what;
    std::string document;
    velmora::xml::Input input;
  };
  // Documents with zero bytes are built with an explicit length, because a plain literal would end
  // at the first zero: the UTF-32 one is four characters of 4 bytes, 16 in total.
  const Case unreadable[] = {
      {"an encoding the parser does not know", "<?xml version=\"1.0\" encoding=\"IBM037\"?><r>a</r>",
       velmora::xml::Input::Declared},
      {"UTF-16 declared in one-byte characters", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>a</r>",
       velmora::xml::Input::Declared},
      {"UTF-32", std::string("\0\0\0<\0\0\0r\0\0\0/\0\0\0>", 16), velmora::xml::Input::Declared},
      {"bad UTF-8", "<r>\xFF</r>", velmora::xml::Input::Declared},
      {"UTF-16 read as UTF-8", utf16, velmora::xml::Input::Utf8},
      {"UTF-16 without a byte-order mark read as UTF-8", utf16.substr(2), velmora::xml::Input::Utf8},
      {"UTF-16 big-endian read as UTF-8", std::string("\0<\0r\0/\0>", 8), velmora::xml::Input::Utf8},
      {"a name holding U+FFFD", "<r\xEF\xBF\xBD/>", velmora::xml::Input::Utf8},
  };
  for (const Case& c : unreadable) {
    Transcript transcript;
    const Outcome outcome = read(c.document, transcript, c.input);
    EXPECT_EQ(outcome.status, Status::Unreadable) << c.what;
    EXPECT_EQ(outcome.reason.rfind("document is not readable XML (line 1, column ", 0), 0u) << outcome.reason;
  }
}

// The opening tags come first and then as many closing ones: nested(2) is "<n><n></n></n>".
std::string nested(int levels) {
  std::string document;
  for (int i = 0; i < levels; ++i) document += "<n>";
  for (int i = 0; i < levels; ++i) document += "</n>";
  return document;
}

TEST(XmlReader, EachBoundRefusesWithItsReason) {
  velmora::xml::Limits limits;
  limits.maxBytes = 1000;
  limits.maxDepth = 3;
  limits.maxParserMemory = 256 * 1024;
  velmora::xml::Limits roomy = limits;
  // Raises the byte bound alone, so that a document of about 3 MB gets past it and meets the bound
  // on parser memory instead.
  roomy.maxBytes = 4 * 1024 * 1024;
  std::string manyAttributes;
  // The names a0, a1 and so on are distinct because a repeated attribute would make the tag not
  // well-formed.
  for (int i = 0; manyAttributes.size() < 3 * 1024 * 1024; ++i) manyAttributes += " a" + std::to_string(i) + "=\"\"";
  struct Case {
    const char* what;
    std::string document;
    velmora::xml::Limits limits;
    Status status;
    std::string reason;
  };
  // The first row is 3 + 14 + 900 + 4 = 921 bytes and reaches depth 3, root included; the third is
  // 3 + 1000 + 4 = 1007 bytes. In the row that delivers nothing, e3 stands for 1000 references to
  // the empty e0, and the text uses it five times. In the mismatched tag, column 9 is the r of the
  // end tag, counted from 1.
  const Case cases[] = {
      {"at the bounds", "<r>" + nested(2) + std::string(900, 'x') + "</r>", limits, Status::Read, ""},
      {"one level deeper", "<r>" + nested(3) + "</r>", limits, Status::Refused, "document nests deeper than 3 levels"},
      {"larger than the bound", "<r>" + std::string(1000, 'x') + "</r>", limits, Status::Refused,
       "document of 1007 bytes is larger than 1000 bytes"},
      {"text that expands past the bound",
       "<!DOCTYPE r [<!ENTITY t \"" + std::string(100, 'x') + "\">]><r>&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;</r>", limits,
       Status::Refused, "document expands to more than 1000 bytes"},
      {"attribute defaults that pass the bound",
       "<!DOCTYPE r [<!ATTLIST a v CDATA \"" + std::string(100, 'x') + "\">]><r><a/><a/><a/><a/><a/><a/><a/><a/><a/><a/></r>",
       limits, Status::Refused, "document expands to more than 1000 bytes"},
      {"an attribute value built from entities",
       "<!DOCTYPE r [<!ENTITY t \"" + std::string(100, 'x') + "\">]><r a=\"&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;\"/>", limits,
       Status::Refused, "document expands to more than 1000 bytes"},
      // Nothing handed over: the references expand to references, until the amplification limit.
      {"expansion that delivers nothing",
       "<!DOCTYPE r [<!ENTITY e0 \"\"><!ENTITY e1 \"&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;\">"
       "<!ENTITY e2 \"&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;\"><!ENTITY e3 \"&e2;&e2;&e2;&e2;&e2;&e2;&e2;&e2;&e2;&e2;\">]>"
       "<r>&e3;&e3;&e3;&e3;&e3;</r>",
       limits, Status::Refused, "document expands to more than 1000 bytes"},
      {"the parser's memory", "<r" + manyAttributes + "/>", roomy, Status::Refused,
       "document takes more than 262144 bytes of memory to read"},

      {"not well-formed", "<r><a></r>", limits, Status::Unreadable,
       "document is not readable XML (line 1, column 9: mismatched tag)"},
      {"empty", "", limits, Status::Unreadable, "document is not readable XML (line 1, column 1: no element found)"},
  };
  for (const Case& c : cases) {
    Transcript transcript;
    const Outcome outcome = read(c.document, transcript, velmora::xml::Input::Declared, c.limits);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_EQ(outcome.reason, c.reason) << c.what;
  }

  // What came before the bound was handed over; nothing after it.
  Transcript transcript;
  // The root is level 1, so the first two n elements are levels 2 and 3 and the third is refused.
  // No end tags follow for the elements still open.
  read("<r><a>x</a>" + nested(4) + "<b>y</b></r>", transcript, velmora::xml::Input::Declared, limits);
  EXPECT_EQ(transcript.events, "<r@1><a@2>[x]</a><n@2><n@3>");
}

// At each start tag the parser walks every attribute declared for the element, with or without a
// default, each repeat again: those walks are counted against their bound, element by element.
TEST(XmlReader, DeclaredAttributesAreCountedAtEachStartTag) {
  velmora::xml::Limits limits;
  // Small enough to be reached by ten tags with ten declarations each: 10 x 10 = 100 still passes,
  // and the eleventh tag makes it 110.
  limits.maxDeclaredAttributeSteps = 100;
  // Repeats any piece of text, so it serves for the attribute declarations below as well as for
  // tags.
  const auto tags = [](const std::string& tag, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += tag;
    return text;
  };
  const std::string ten = "<!ATTLIST a v0 CDATA #IMPLIED v1 CDATA #IMPLIED v2 CDATA #IMPLIED v3 CDATA #IMPLIED "
                          "v4 CDATA #IMPLIED v5 CDATA #IMPLIED v6 CDATA #IMPLIED v7 CDATA #IMPLIED v8 CDATA #IMPLIED "
                          "v9 CDATA #IMPLIED>";
  // One attribute declared ten times over costs as much at a tag as ten different ones.
  const std::string repeated = "<!ATTLIST a" + tags(" v CDATA #IMPLIED", 10) + ">";
  // Ten declarations reported, the repeat of v1 among them (which the parser drops: counted all the same).
  const std::string mixed = "<!ATTLIST a v0 CDATA #IMPLIED v1 CDATA \"d\" v2 ID #IMPLIED v3 (x|y) \"x\">"
                            "<!ATTLIST a v4 NMTOKEN #REQUIRED v5 CDATA #FIXED \"f\" v1 CDATA \"again\">"
                            "<!ATTLIST a v6 CDATA #IMPLIED v7 CDATA #IMPLIED v8 CDATA #IMPLIED>";
  const std::string refused = "document's start tags walk more than 100 declared attributes";
  struct Case {
    const char* what;
    std::string declarations;
    std::string elements;
    Status status;
  };
  // The row with 1000 b elements shows that a tag pays for the declarations of its own element and
  // no others. In the last row the declarations come after a parameter-entity reference and are
  // not taken, so 1000 tags cost nothing.
  const Case cases[] = {
      {"ten declarations, ten tags", ten, tags("<a/>", 10), Status::Read},
      {"ten declarations, eleven tags", ten, tags("<a/>", 11), Status::Refused},
      {"a declaration repeated ten times, ten tags", repeated, tags("<a/>", 10), Status::Read},
      {"a declaration repeated ten times, eleven tags", repeated, tags("<a/>", 11), Status::Refused},
      {"defaults, types and lists of declarations", mixed, tags("<a v4=\"n\"/>", 10), Status::Read},
      {"the same, eleven tags", mixed, tags("<a v4=\"n\"/>", 11), Status::Refused},
      {"the tags of other elements", ten, tags("<b/>", 1000) + tags("<a/>", 10), Status::Read},
      {"declarations after a parameter-entity reference do not exist",
       "<!ENTITY % p \"\">%p;" + ten, tags("<a/>", 1000), Status::Read},
  };
  for (const Case& c : cases) {
    Transcript transcript;
    const Outcome outcome = read("<!DOCTYPE r [" + c.declarations + "]><r>" + c.elements + "</r>", transcript,
                                 velmora::xml::Input::Declared, limits);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    // A document within the bound has an empty reason; the others share one text, which names the
    // bound and not the count reached.
    EXPECT_EQ(outcome.reason, c.status == Status::Read ? "" : refused) << c.what;
  }
  // The default bound: no feed with a few declarations comes near it.
  Transcript transcript;
  // 100000 tags with ten declarations each make a million steps, which the default bound must
  // still allow.
  EXPECT_EQ(read("<!DOCTYPE r [" + ten + "]><r>" + tags("<a/>", 100000) + "</r>", transcript).status, Status::Read);
}

// A document type that refers to a parameter entity (or to an external subset) is read up to that
// reference; the outcome notes it once, and each reference in text to an entity the reader did not
// take, up to a bound.
TEST(XmlReader, DeclarationsNotReadAreNoted) {
  const std::string skipped = "declarations after a parameter-entity reference are not read";
  std::string manyReferences;
  for (int i = 0; i < 50; ++i) manyReferences += "&u" + std::to_string(i) + ";";
  struct Case {
    const char* what;
    std::string document;
    std::string events;
    std::vector<std::string> notes;
  };
  // An undeclared entity reads as nothing wherever it stands, but only a reference in text adds a
  // note: the row with the attribute value alone has just the line about declarations. With an
  // external subset the internal declarations are still taken, so n has its value and m does not.
  // A standalone document is read past the parameter entity and has no notes. Names are cut to 64
  // characters.
  const Case cases[] = {
      {"an entity declared after a parameter-entity reference",
       "<!DOCTYPE r [<!ENTITY % pe \"\"> %pe; <!ENTITY pkg \"https://example.test/a.zip\">]>"
       "<r><e url=\"&pkg;\">get &pkg; now</e></r>",
       "<r@1><e@2 url=>[get  now]</e></r>",
       {skipped, "skipped a reference to an undeclared entity: &pkg;"}},
      {"in an attribute value only", "<!DOCTYPE r [%pe;<!ENTITY pkg \"x\">]><r><e url=\"&pkg;\"/></r>",
       "<r@1><e@2 url=></e></r>", {skipped}},
      {"two parameter-entity references, one line", "<!DOCTYPE r [%a; %b; <!ENTITY n \"x\">]><r>&n;&n;</r>", "<r@1></r>",
       {skipped, "skipped a reference to an undeclared entity: &n;",
        "skipped a reference to an undeclared entity: &n;"}},
      {"an external subset", "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY n \"x\">]><r>&n;&m;</r>", "<r@1>[x]</r>",
       {skipped, "skipped a reference to an undeclared entity: &m;"}},
      {"declared standalone: read whole",
       "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE r [<!ENTITY % pe \"\"> %pe; <!ENTITY n \"x\">]><r>&n;</r>",
       "<r@1>[x]</r>", {}},
      {"no parameter entity", "<!DOCTYPE r [<!ENTITY n \"x\">]><r>&n;</r>", "<r@1>[x]</r>", {}},
      {"a long name, cut",
       "<!DOCTYPE r [%pe;]><r>&" + std::string(100, 'n') + ";</r>", "<r@1></r>",
       {skipped, "skipped a reference to an undeclared entity: &" + std::string(64, 'n') + ";"}},
  };
  for (const Case& c : cases) {
    Transcript transcript;
    const Outcome outcome = read(c.document, transcript);
    EXPECT_EQ(outcome.status, Status::Read) << c.what << ": " << outcome.reason;
    EXPECT_EQ(transcript.events, c.events) << c.what;
    EXPECT_EQ(outcome.notes, c.notes) << c.what;
  }

  // Many references: the first lines, then the number left out.
  Transcript transcript;
  const Outcome outcome = read("<!DOCTYPE r [%pe;]><r>" + manyReferences + "</r>", transcript);
  // An assertion, because the indexes below need a list of exactly this size.
  ASSERT_EQ(outcome.notes.size(), Outcome::maxNotes);
  EXPECT_EQ(outcome.notes[0], skipped);
  EXPECT_EQ(outcome.notes[1], "skipped a reference to an undeclared entity: &u0;");
  // The first line is about the declarations and the last is the count, so the references between
  // them are u0 to u7.
  EXPECT_EQ(outcome.notes[Outcome::maxNotes - 2], "skipped a reference to an undeclared entity: &u7;");
  // 50 references less the 8 listed leave 42.
  EXPECT_EQ(outcome.notes.back(), "42 more references to undeclared entities skipped");
}

TEST(XmlReader, AnExceptionOfTheHandlerLeavesTheReader) {
  struct Throwing final : velmora::xml::Handler {
    void startElement(int depth, std::string_view, const velmora::xml::Attributes&) override {
      // Throws at the child element, in the middle of the document and after the root has been
      // handed over.
      if (depth == 2) throw std::runtime_error("handler failed");
    }
    void endElement(int, std::string_view) override {}
    void text(std::string_view) override {}
  } throwing;
  // The exception has to reach the caller with its type, not be turned into an outcome.
  EXPECT_THROW(velmora::xml::read("<r><a/></r>", velmora::xml::Input::Declared, throwing), std::runtime_error);
  // The parser's memory bound of that reading is gone with it.
  EXPECT_EQ(events("<r><a/></r>"), "<r@1><a@2></a></r>");
}

// --- The table of hostile documents ---

const velmora::test::FeedFrame frame{"r", "<r><t>{text}</t><e a=\"{attribute}\"{attributes}/>{elements}</r>"};

// Keeps the whole text of "t" and the attribute "a" of "e".
class Kept final : public velmora::xml::Handler {
 public:
  // Compared with the text the row's document is expected to yield, so lost or added characters
  // show.
  std::string keptText;
  std::string attribute;

  void startElement(int depth, std::string_view name, const velmora::xml::Attributes& attributes) override {
    // Once on, the flag stays on for elements nested inside "t", so their text is collected as
    // well.
    inText_ = inText_ || (depth == 2 && name == "t");
    // A missing attribute is kept as an empty string. If several "e" elements stand at this depth,
    // the last one counts.
    if (depth == 2 && name == "e") attribute = std::string(attributes.find("a").value_or(""));
  }
  void endElement(int depth, std::string_view) override {
    // End tags deeper down leave the flag alone, so text of "t" that follows a child element is
    // still collected.
    if (depth == 2) inText_ = false;
  }
  void text(std::string_view piece) override {
    if (inText_) keptText += piece;
  }

 private:
  bool inText_ = false;
};

bool agrees(const velmora::test::HostileXml& row, const velmora::test::HostileDocument& document,
            const Outcome& outcome, const Kept& kept) {
  using V = velmora::test::XmlVerdict;
  // A status of Read is not enough: the text and the attribute must also come through exactly as
  // the document says.
  const bool read = outcome.status == Status::Read && kept.keptText == document.readText &&
                    kept.attribute == document.readAttribute;
  switch (row.verdict) {
    case V::Read:
      return read;
    case V::Refused:
      // The row gives the start of the reason, so figures at its end may vary.
      return outcome.status == Status::Refused && outcome.reason.rfind(row.refusal, 0) == 0;
    case V::Unreadable:
      return outcome.status == Status::Unreadable;
    case V::NotRead:
      // Either kind of failure will do, refused or unreadable.
      return outcome.status != Status::Read;
    case V::ReadOrRefused:
      // May stop at a bound, but if it is read, the content has to be right.
      return read || outcome.status == Status::Refused;
  }
  return false;
}

// In the child: each row's document, as large as a feed may be, read within 5 s of processor time
// and 128 MB of address space more than the child maps before it.
[[noreturn]] void readRows(const std::vector<velmora::test::HostileXml>& rows) {
  // Set once, before the first document is built, so it covers the making of the documents as well
  // as the reading.
  velmora::test::limitAddressSpace(128);
  bool all = true;
  for (const auto& row : rows) {
    // Printed before the reading starts, so if a limit ends the process, the last name on stderr
    // tells which row it was.
    std::fprintf(stderr, "%s: ", row.what.c_str());
    // Created anew for each row, and before the document is made, so the making counts towards the
    // 5 seconds too.
    const velmora::test::ChildCpuTimeBound bound(5);
    const velmora::test::HostileDocument document = row.make(frame, velmora::feedDocumentMaxBytes);
    Kept kept;
    const Outcome outcome = velmora::xml::read(document.bytes, velmora::xml::Input::Declared, kept);
    const bool agreed = agrees(row, document, outcome, kept);
    std::fprintf(stderr, "%s (%s)\n", agreed ? "as expected" : "NOT AS EXPECTED", outcome.reason.c_str());
    // A row that disagrees does not end the loop; the rows after it are still read and reported.
    all = all && agreed;
  }
  // Ends the child without running exit handlers or static destructors. The parent looks at the
  // exit code, and the lines above are already out because stderr is not buffered.
  std::_Exit(all ? 0 : 1);
}

// Encodes UTF-8 text through iconv. No value means that iconv does not know the encoding or could
// not convert the text.
std::optional<std::string> iconvEncode(const std::string& encoding, const std::string& text) {
  const iconv_t converter = iconv_open(encoding.c_str(), "UTF-8");
  if (converter == iconv_t(-1)) return std::nullopt;
  // Room for 4 bytes per input byte and 16 more for a byte-order mark or shift sequences: "<r/>"
  // gets 32 bytes, while UTF-32 needs 16 and 4 for the mark.
  std::string result(text.size() * 4 + 16, '\0');
  // iconv wants a non-const pointer for its input but does not write through it.
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = result.data();
  std::size_t outLeft = result.size();
  const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  // Closed before the result is checked, so the converter is released on both ways out.
  iconv_close(converter);
  if (converted == std::size_t(-1)) return std::nullopt;
  // outLeft is what iconv did not use, so this cuts the string down to the bytes written.
  result.resize(result.size() - outLeft);
  return result;
}

TEST(XmlReader, HostileDocumentsCostNoMoreThanTheBoundsAllow) {
  // In this style the child starts the test program afresh and runs this test up to its own
  // EXPECT_EXIT, instead of going on from a fork of the parent. The table is therefore built again
  // in each child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto rows = velmora::test::hostileXml({"IBM037", "IBM500", "UTF-7", "UTF-16", "UTF-16BE", "UTF-32", "GB18030",
                                               "SHIFT_JIS", "ISO-8859-1", "UTF-8"},
                                              iconvEncode);
  std::vector<velmora::test::HostileXml> encodings;
  for (const auto& row : rows) {
    // The rows on encodings are collected for one shared child; the others get a child each, so
    // one that runs into a limit does not take the rest with it.
    if (row.family == "encodings") {
      encodings.push_back(row);
      continue;
    }
    // A child ended by a signal fails this as much as one with another exit code. The empty
    // pattern accepts whatever was written to stderr.
    EXPECT_EXIT(readRows({row}), ::testing::ExitedWithCode(0), "") << row.family << ": " << row.what;
  }
  // The address space limit is shared by these rows, while the processor time is bounded row by
  // row.
  EXPECT_EXIT(readRows(encodings), ::testing::ExitedWithCode(0), "");
}

}  // namespace
