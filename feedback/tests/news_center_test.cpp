// The news document turned into stories: bad stories, slides and buttons skipped, states taken
// from and saved to the store, the counters and seeing all.
#include "feedback/NewsCenter.h"

#include "feedback/UrlParams.h"

#include "fakes.h"
#include "links.h"
#include "log_capture.h"

#include "velmora/util/document_limits.h"

#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <map>

namespace {

using Feedback::NewsCenter;
using Feedback::NewsFragment;
using Feedback::NewsSlideItem;
using Feedback::NewsStorage;

// An in-memory store that records the writes.
class MemoryStorage : public NewsStorage {
public:
    std::optional<State> state(const QUuid& id) const override {
        // The flag latches: once a single read comes from a thread other than the application's,
        // it stays true, so a test can look at it once at the end and still learn of an early
        // stray read.
        readElsewhere = readElsewhere || QThread::currentThread() != qApp->thread();
        // Counted before the lookup, so a question about an unknown id counts as a read too. Both
        // counters are mutable because the interface makes this method const.
        ++reads;
        const auto found = states.find(id);
        // An id the store has not met gives no state, which is different from a stored one: the
        // centre then takes the story as new.
        if (found == states.end()) return std::nullopt;
        return found->second;
    }
    // Keeps the state for later reads and also appends it to the ordered list, so a test can see
    // repeated or needless writes that the map alone would hide.
    void setState(const QUuid& id, State state) override {
        states[id] = state;
        writes.append(state);
    }
    // There is nothing to carry over in memory, so both numbers are ignored and success is
    // reported.
    bool migrate(int, int) override { return true; }
    std::map<QUuid, State> states;
    QList<int> writes;
    mutable bool readElsewhere = false;
    mutable int reads = 0;
};

// Of the five stories only A and C are good. B has an empty url and slides that are not a list,
// the fourth has a number as title, and E has its timestamp as text: three story error lines. In A
// the third slide has an unreadable duration and the fourth no background: two slide lines. Of its
// three buttons, the one spelled "App-Button" is passed over silently and the one without text
// gives the single button line.
const QByteArray document = R"({"news": [
  {"title": "A", "preview_image_48x48": "https://x.test/a.png", "timestamp": 1700000000123.9,
   "id": "{00000000-0000-4000-8000-00000000000a}", "url": "https://x.test/a",
   "slides": [
     {"background": "https://x.test/1.gif", "duration": 6000, "text": "one",
      "items": [{"type": "app-button", "url": "https://x.test/buy", "text": "Buy"},
                {"type": "App-Button", "url": "https://x.test/no", "text": "No"},
                {"type": "app-button", "url": "https://x.test/no"}]},
     {"background": "https://x.test/2.gif", "duration": "2500ms"},
     {"background": "https://x.test/3.gif", "duration": "x100"},
     {"duration": "100"}]},
  {"title": "B", "preview_image_48x48": "p", "timestamp": 1, "id": "00000000-0000-4000-8000-00000000000b",
   "url": "", "slides": "none"},
  {"title": "C", "preview_image_48x48": "p", "timestamp": 2, "id": "not a uuid"},
  {"title": 5, "preview_image_48x48": "p", "timestamp": 3, "id": "x"},
  {"title": "E", "preview_image_48x48": "p", "timestamp": "4", "id": "x"}
]})";

TEST(NewsCenter, DocumentGivesTheRightStories) {
    // With no sender and an empty address nothing is fetched; the test hands the document to parse
    // directly, and the stories are there as soon as it returns.
    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    // Must exist before parse runs, since the error lines checked at the end are written during
    // that call.
    velmora::test::LogCapture capture;
    ASSERT_TRUE(centre.parse(document));
    const auto stories = centre.stories();
    ASSERT_EQ(stories.size(), 2);

    const NewsFragment& a = *stories[0];
    EXPECT_EQ(a.title(), QStringLiteral("A"));
    // The document gives 1700000000123.9; the fraction is cut off, not rounded up to 124.
    EXPECT_EQ(a.timestamp().toMSecsSinceEpoch(), 1700000000123);
    EXPECT_EQ(a.id(), QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000a")));
    // Four slides are listed, and the two bad ones are dropped without costing the story or its
    // good slides.
    ASSERT_EQ(a.slideCount(), 2);
    auto* first = qobject_cast<NewsSlideItem*>(a.slides()[0]);
    auto* second = qobject_cast<NewsSlideItem*>(a.slides()[1]);
    EXPECT_EQ(first->durationMs(), 4000);  // a number is no duration text
    // The text "2500ms" is read as a number of milliseconds with its unit.
    EXPECT_EQ(second->durationMs(), 2500);
    ASSERT_EQ(first->count(), 1);
    auto* button = qobject_cast<Feedback::NewsContentButtonItem*>(first->items()[0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Buy"));
    EXPECT_EQ(button->url(), QStringLiteral("https://x.test/buy"));

    const NewsFragment& c = *stories[1];
    EXPECT_EQ(c.title(), QStringLiteral("C"));
    // An id that is no UUID does not reject the story; it just ends up with a null id. C also
    // lacks both url and slides and is still kept, whereas B, which has them in an unusable form,
    // is refused.
    EXPECT_TRUE(c.id().isNull());
    EXPECT_TRUE(c.url().isEmpty());
    EXPECT_EQ(c.slideCount(), 0);

    EXPECT_EQ(capture.count("parseNewsNode: Parse news item error: parseNewsNode: Error parse news: news item does "
                            "not contain url or slides."),
              1u);
    // This shorter text also matches the longer line checked just above, so B's line is one of the
    // three.
    EXPECT_EQ(capture.count("parseNewsNode: Parse news item error: "), 3u);
    EXPECT_EQ(capture.count("parseSlideNode: Parse slide node error: "), 2u);
    EXPECT_EQ(capture.count("parseNewsContentButtonItem: Parse item app-button error: "), 1u);
}

TEST(NewsCenter, BadDocumentsKeepTheStories) {
    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    ASSERT_TRUE(centre.parse(document));
    // In turn: text that is not JSON, an object without "news", a root that is a list, a "news"
    // that is null, and no bytes at all. Each must fail as a whole and leave the two stories from
    // the first document in place.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("{}"), QByteArray("[1]"),
                                  QByteArray(R"({"news": null})"), QByteArray()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(centre.parse(bad));
        EXPECT_EQ(centre.stories().size(), 2);
    }
    // Made only after the failing documents, so the one signal counted below belongs to the
    // emptying of the list.
    QSignalSpy unwatched(&centre, &NewsCenter::unwatchedCountChanged);
    // An empty list is a valid answer, unlike a missing or null one: parse succeeds and the old
    // stories go.
    EXPECT_TRUE(centre.parse(R"({"news": []})"));
    EXPECT_TRUE(centre.stories().isEmpty());
    EXPECT_EQ(unwatched.count(), 1);
}

// Documents nested deeper than 64 levels or larger than 4 MiB are refused with an error line and
// keep the stories; one at the bounds is read.
TEST(NewsCenter, DeepOrLargeDocumentsAreRefused) {
    // The value goes under a key the slide does not need, so the document is a good one whatever
    // the value is, and only its depth or size can decide whether it is read.
    auto withSlideText = [](const QByteArray& value) {
        return R"({"news": [{"title": "D", "preview_image_48x48": "https://x.test/d.png", "timestamp": 1,
                  "id": "00000000-0000-4000-8000-00000000000d",
                  "slides": [{"background": "https://x.test/d.gif", "extra": )" + value + "}]}]}";
    };
    // nested(2) gives "[[]]". With the five levels around it, nested(59) reaches exactly 64 and
    // nested(60) reaches 65.
    auto nested = [](int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
    // For the size cases the filler of 4 MiB less 400 bytes leaves room for the text around it,
    // which is shorter than 400 bytes, so that document ends just under the bound. A filler of the
    // full 4 MiB goes over it as soon as the wrapper is added.
    struct Case {
        const char* what;
        QByteArray document;
        bool parsed;
    };
    // document > news > story > slides > slide: five levels before the extra value.
    const Case cases[] = {
        {"64 levels", withSlideText(nested(59)), true},
        {"65 levels", withSlideText(nested(60)), false},
        {"100000 levels", withSlideText(nested(100000)), false},
        {"4 MiB", withSlideText("\"" + QByteArray(4 * 1024 * 1024 - 400, 'x') + "\""), true},
        {"over 4 MiB", withSlideText("\"" + QByteArray(4 * 1024 * 1024, 'x') + "\""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
        // Each case starts from two known stories, so the outcome shows in the number: one story
        // when the new document was read, two when it was refused.
        ASSERT_TRUE(centre.parse(document));
        // Opened after the first parse, because that document writes error lines of its own which
        // would spoil the checks below.
        velmora::test::LogCapture capture;
        EXPECT_EQ(centre.parse(c.document), c.parsed);
        ASSERT_EQ(centre.stories().size(), c.parsed ? 1 : 2);
        if (c.parsed) {
            EXPECT_EQ(centre.stories()[0]->title(), QStringLiteral("D"));
            EXPECT_TRUE(capture.warnings().empty());
        } else {
            const auto errors = capture.withPrefix("parse: Error parse news: document ");
            // Has to stop the test when it fails, as the next line takes the first element.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].level, velmora::log::error);
        }
    }
}

// Slide pictures load only from the web: any other address leaves the slide without picture (the
// viewer then moves on after the default time).
TEST(NewsCenter, SlidePicturesAreOnlyWebAddresses) {
    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    ASSERT_TRUE(centre.parse(R"({"news": [{"title": "S", "preview_image_48x48": "https://x.test/s.png",
        "timestamp": 1, "id": "00000000-0000-4000-8000-00000000000e", "slides": [
          {"background": "https://x.test/1.gif"}, {"background": "HTTP://x.test/2.gif"},
          {"background": "file:///dev/zero"}, {"background": "data:image/gif;base64,R0lGODlhAQABAAAAACw="},
          {"background": "qrc:/image/cross.png"}, {"background": "/dev/zero"}]}]})"));
    ASSERT_EQ(centre.stories().size(), 1);
    QStringList backgrounds;
    for (QObject* slide : centre.stories()[0]->slides())
        backgrounds << qobject_cast<NewsSlideItem*>(slide)->background();
    EXPECT_EQ(backgrounds, QStringList({QStringLiteral("https://x.test/1.gif"), QStringLiteral("HTTP://x.test/2.gif"),
                                        QString(), QString(), QString(), QString()}));
}

// A story's preview loads only from the web as well: the strip shows any other address as it is
// handed over (a relative one from the program's own resources), so it is dropped with a warning and
// the story shows its loading placeholder; the story itself is kept.
TEST(NewsCenter, StoryPreviewsAreOnlyWebAddresses) {
    // An empty second text means the preview is dropped. Addresses without a scheme, such as
    // "preview.png" and "//x.test/p.png", are dropped just like those with a scheme other than
    // http or https.
    const struct {
        const char* preview;
        const char* shown;
    } cases[] = {
        {"https://x.test/p.png", "https://x.test/p.png"},
        {"http://x.test/p.gif", "http://x.test/p.gif"},
        {"HTTPS://x.test/p.png", "HTTPS://x.test/p.png"},
        {"file:///etc/passwd", ""},
        {"FILE:/dev/zero", ""},
        {"qrc:/image/cross.png", ""},
        {"data:image/gif;base64,R0lGODlhAQABAAAAACw=", ""},
        {"preview.png", ""},
        {"/dev/zero", ""},
        {"//x.test/p.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preview);
        NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
        velmora::test::LogCapture capture;
        // The preview is pasted into the JSON unescaped, so the table may only hold texts without
        // quotes or backslashes.
        const std::string document = std::string(R"({"news": [{"title": "P", "preview_image_48x48": ")") + c.preview +
                                     R"(", "timestamp": 1, "id": "00000000-0000-4000-8000-00000000000d",
                                     "url": "https://x.test/story"}]})";
        ASSERT_TRUE(centre.parse(QByteArray::fromStdString(document)));
        ASSERT_EQ(centre.stories().size(), 1);
        EXPECT_EQ(centre.stories()[0]->previewImage(), QString::fromUtf8(c.shown));
        EXPECT_EQ(centre.stories()[0]->url(), QStringLiteral("https://x.test/story"));
        // An empty preview had nothing to drop, so it gives no warning: "preview.png" expects one
        // line, "" expects none, and a web address expects none.
        const bool dropped = *c.preview && !*c.shown;
        EXPECT_EQ(capture.count("parseNewsNode: story preview is not a web address, not loaded"), dropped ? 1u : 0u);
    }
}

TEST(NewsCenter, StatesComeFromAndGoToTheStore) {
    // The titles tell the state each story will have: N is unknown to the store, S is seen and W
    // is watched. The preview "p" is no web address, which costs the picture but not the story.
    const QByteArray three = R"({"news": [
      {"title": "N", "preview_image_48x48": "p", "timestamp": 1, "id": "{00000000-0000-4000-8000-000000000001}"},
      {"title": "S", "preview_image_48x48": "p", "timestamp": 1, "id": "{00000000-0000-4000-8000-000000000002}"},
      {"title": "W", "preview_image_48x48": "p", "timestamp": 1, "id": "{00000000-0000-4000-8000-000000000003}",
       "slides": [{"background": "b"}]}]})";
    // The test keeps its own pointer next to the centre's, so it can fill the states beforehand
    // and read the writes afterwards.
    auto storage = boost::make_shared<MemoryStorage>();
    storage->states[QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000002}"))] = NewsStorage::Seen;
    storage->states[QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000003}"))] = NewsStorage::Watched;

    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    // Without a store every story is new and changes signal nothing.
    ASSERT_TRUE(centre.parse(three));
    EXPECT_EQ(centre.receivedCount(), 3);
    QSignalSpy received(&centre, &NewsCenter::receivedCountChanged);
    centre.seeAll();
    EXPECT_EQ(received.count(), 0);

    centre.setStorage(storage);
    // Parsed again so that the stories are made anew with their states taken from the store; the
    // earlier ones were made without it.
    ASSERT_TRUE(centre.parse(three));
    // Reading the document may have signalled already; clearing leaves only what seeAll causes.
    received.clear();
    // Unwatched counts N and S, the new and the seen story; received counts N alone. So seeing all
    // lowers the second number to 0.
    EXPECT_EQ(centre.unwatchedCount(), 2);
    EXPECT_EQ(centre.receivedCount(), 1);
    centre.seeAll();
    // Exactly one write, for N. S is already seen, and writing W would turn a watched story back
    // into a seen one.
    EXPECT_EQ(storage->writes, QList<int>{NewsStorage::Seen});
    EXPECT_EQ(centre.receivedCount(), 0);
    EXPECT_EQ(received.count(), 1);

    // The sorted view puts the watched story last.
    EXPECT_EQ(centre.news()->rowCount(), 3);
    // The model hands out the story object itself under the first user role plus one, as a QObject
    // pointer; row 2 is the last of three.
    const auto last = centre.news()->index(2, 0).data(Qt::UserRole + 1).value<QObject*>();
    EXPECT_EQ(qobject_cast<NewsFragment*>(last)->title(), QStringLiteral("W"));
}

TEST(NewsCenter, FetchScheduleFollowsTheResult) {
    feedback_test::ManualTimers timers;
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    NewsCenter idle(std::static_pointer_cast<Feedback::RequestSender>(sender), QString());
    // Without an address update sends nothing. The sender is shared with the second centre, so a
    // request from this one would also upset the count at the end.
    idle.update();
    EXPECT_TRUE(sender->requests.empty());

    NewsCenter centre(std::static_pointer_cast<Feedback::RequestSender>(sender), QStringLiteral("http://127.0.0.1:1/news"));
    // Taken right after the second centre is built, so that it is that centre's timer and not one
    // from the idle centre.
    auto* timer = timers.last();
    ASSERT_NE(timer, nullptr);
    struct Case {
        const char* name;
        int status;
        std::string body;
        int next;
        int stories;
    };
    // The order matters, as one centre goes through all the cases: the two stories of the first
    // must survive both failures before the empty list removes them. The failed transfer carries a
    // valid empty list as its body, so the stories would vanish if the error were not looked at
    // first.
    const std::vector<Case> cases{
        {"good document", 200, document.toStdString(), NewsCenter::refreshMs, 2},
        {"transport failure keeps the stories", 500, R"({"news": []})", NewsCenter::retryMs, 2},
        {"no json", 200, "<html>", NewsCenter::retryMs, 2},
        {"empty list", 200, R"({"news": []})", NewsCenter::refreshMs, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the case by reference, which works because each round waits for its answer to be
        // dealt with before the next case begins.
        sender->respond = [&c](const velmora::http::HttpSimpleRequest&) {
            velmora::http::HttpSimpleResponse response;
            if (c.status != 200) response.error = boost::asio::error::connection_refused;
            response.content = c.body;
            return response;
        };
        // The answer is dealt with later, through the event loop. The timer being started once
        // more is the sign that it is done, so the number of starts is noted before the update is
        // sent.
        const std::size_t armed = timer->starts.size();
        centre.update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return timer->starts.size() > armed; }, 10000));
        EXPECT_EQ(timer->starts.back(), c.next);
        EXPECT_EQ(centre.stories().size(), c.stories);
    }
    // One request for each case: a retry or refresh delay only arms the timer, which does not fire
    // by itself here.
    EXPECT_EQ(sender->requests.size(), cases.size());
    EXPECT_EQ(sender->requests.front().url, "http://127.0.0.1:1/news");
    EXPECT_EQ(sender->requests.front().maxContentSize, 4u * 1024 * 1024);
}

namespace {

// One beginning for each kind of element. The last stops before the item's type, which follows in
// the log line, as in "Parse item app-button error".
const char* const elementLines[] = {"parseNewsNode: Parse news item error: ", "parseSlideNode: Parse slide node error: ",
                                    "parseSlideItemNode: Parse item error: ", "parseNewsContentButtonItem: Parse item "};

std::size_t elementLineCount(const velmora::test::LogCapture& capture) {
    std::size_t count = 0;
    for (const char* prefix : elementLines) count += capture.count(prefix);
    return count;
}

// `count` stories that each lack every required key.
QByteArray badStories(int count) {
    // badStories(3) gives {"news": [{},{},{}]}, and 0 gives an empty list, so the document itself
    // is valid for any count from 0 up.
    QByteArray text = R"({"news": [)";
    for (int i = 0; i < count; ++i) text += i == 0 ? "{}" : ",{}";
    return text + "]}";
}

}  // namespace

// A document writes at most 100 lines for its bad stories, slides, items and buttons, then one
// line with the number left out.
TEST(NewsCenter, BadElementsWriteAtMostAHundredLines) {
    // Shared by all cases, so the test also shows that the allowance of 100 lines starts afresh
    // with each document.
    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    struct Case {
        int stories;
        std::size_t lines;
        const char* leftOut;
    };
    const Case cases[] = {{100, 100, nullptr}, {101, 100, "parse: 1 element error lines left out"},
                          {5000, 100, "parse: 4900 element error lines left out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stories);
        velmora::test::LogCapture capture;
        // Succeeds although not one story is usable: bad elements are skipped, and only a broken
        // document or a missing list is a failure.
        ASSERT_TRUE(centre.parse(badStories(c.stories)));
        EXPECT_EQ(capture.count("parseNewsNode: Parse news item error: "), c.lines);
        // Looks for any summary line at all, so with exactly 100 bad stories a line saying that 0
        // were left out would fail the test.
        EXPECT_EQ(capture.count("parse: "), c.leftOut ? 1u : 0u);
        if (c.leftOut) EXPECT_EQ(capture.count(c.leftOut), 1u);
    }
}

// A fetched document of 4 MiB of bad stories is read on Qt's pool: a timer on the window's thread
// keeps ticking meanwhile, the good story is still made (its state read from the store on the
// window's thread), and the log gets 100 element lines and the count of the others.
// The document is read one story at a time as it streams past; what it gives is what the whole
// document gives: a key given twice counts with its last value, a "news" object is read in key
// order, a container where a text or an object is asked for is one, the root's other members are
// not stories, and a document found broken at its end writes none of its elements' lines.
TEST(NewsCenter, DocumentsAreReadAsTheWholeDocumentReadsThem) {
    // The members a story needs besides its title, without braces, so that each case can splice
    // them in next to its own. The id is no UUID, which is accepted.
    const QByteArray story = R"("preview_image_48x48": "p", "timestamp": 1, "id": "i")";
    // The rest of each expected line is the message of the JSON library's exception, so these
    // cases depend on its numbers and wording.
    const std::string storyLine = "parseNewsNode: Parse news item error: [json.exception.";
    struct Case {
        const char* label;
        QByteArray document;
        bool read;
        QStringList stories;  // "title:slides:buttons of the first slide"
        std::vector<std::string> lines;  // every element line
    };
    // In the first case A and the empty story of the first list leave no trace, not even an error
    // line; only the second list counts, giving B and one line. In the object case "a" comes
    // before "b" although it is written later, and the number under "c" is one bad story. With
    // slides and items given twice, A ends with one slide and one button, and the replaced "{}"
    // slides and the item 1 write nothing.
    const std::vector<Case> cases = {
        {"news given twice",
         R"({"news": [{"title": "A", )" + story + R"(}, {}], "news": [{}, {"title": "B", )" + story + "}]}", true,
         {"B:0:0"}, {storyLine + "out_of_range.403] key 'title' not found"}},
        {"news given twice, the last null", R"({"news": [{}, {}], "news": null})", false, {}, {}},
        {"news as an object, in key order",
         R"({"news": {"b": {"title": "B", )" + story + R"(}, "a": {"title": "A", )" + story + R"(}, "c": 1}})", true,
         {"A:0:0", "B:0:0"}, {storyLine + "type_error.304] cannot use at() with number"}},
        {"slides and items given twice",
         R"({"news": [{"title": "A", )" + story + R"(, "slides": [{}, {}], "slides": [{"background": "", "items": [1],
            "items": [{"type": "app-button", "url": "u", "text": "t"}]}]},
          {"title": "B", "url": "u", )" + story + R"(, "slides": [{"background": ""}], "slides": "none"}]})",
         true, {"A:1:1", "B:0:0"}, {}},
        {"containers where texts or objects are asked for",
         R"({"news": [{"title": [{"title": "x"}], )" + story + R"(}, {"title": {"a": [1]}, )" + story +
             R"(}, {"title": "C", "url": {"u": 1}, )" + story + R"(, "slides": [[{"background": ""}]]}]})",
         true, {"C:0:0"},
         {storyLine + "type_error.302] type must be string, but is array",
          storyLine + "type_error.302] type must be string, but is object",
          "parseSlideNode: Parse slide node error: [json.exception.type_error.304] cannot use at() with array"}},
        {"the root's other members",
         R"({"stories": {"news": [{"title": "X", )" + story + R"(}]}, "news": [{"title": "A", )" + story +
             R"(}], "more": [[{"title": "Y", )" + story + "}]]}",
         true, {"A:0:0"}, {}},
        {"broken at its end", R"({"news": [{}, {}, {"title": "A", )" + story + "}]", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
        velmora::test::LogCapture capture;
        EXPECT_EQ(centre.parse(c.document), c.read);
        QStringList stories;
        for (NewsFragment* fragment : centre.stories()) {
            // Null for a story without slides, which then counts 0 buttons; "B:0:0" is such a
            // story.
            auto* first = fragment->slideCount() ? qobject_cast<NewsSlideItem*>(fragment->slides()[0]) : nullptr;
            stories << QStringLiteral("%1:%2:%3").arg(fragment->title()).arg(fragment->slideCount()).arg(first ? first->count() : 0);
        }
        EXPECT_EQ(stories, c.stories);
        // Needed besides the loop below: the loop finds each expected line once, and the total
        // rules out lines nobody expected.
        EXPECT_EQ(elementLineCount(capture), c.lines.size());
        for (const std::string& line : c.lines) EXPECT_EQ(capture.count(line), 1u) << line;
    }
}

TEST(NewsCenter, FetchedDocumentIsReadOffTheWindowThread) {
    feedback_test::ManualTimers timers;
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    // One good story whose slides hold a bad item, a bad button and 150 bad slides, then bad
    // stories up to the size bound: 152 + bad element lines.
    QByteArray body = R"({"news": [{"title": "G", "preview_image_48x48": "https://x.test/g.png", "timestamp": 1,
        "id": "00000000-0000-4000-8000-00000000000f", "slides": [{"background": "https://x.test/g.gif",
        "items": [{"type": 1}, {"type": "app-button"}]})";
    // Each "{}" is a slide without a background. Together with the bad item and the bad button
    // above they make the 152 bad elements inside the good story.
    for (int i = 0; i < 150; ++i) body += ",{}";
    body += "]}";
    qint64 bad = 0;
    // The margin of 16 covers what is still to come: the last step starts at 17 or more bytes
    // under the bound, adds 3, and the closing brackets add 2, so the body ends at least 12 bytes
    // below it.
    while (static_cast<std::size_t>(body.size()) + 16 < velmora::feedDocumentMaxBytes) {
        body += ",{}";
        ++bad;
    }
    body += "]}";
    // Refers to the body instead of copying it, so changing the body later changes what the next
    // request is answered with.
    sender->respond = [&body](const velmora::http::HttpSimpleRequest&) {
        velmora::http::HttpSimpleResponse response;
        response.content = body.toStdString();
        return response;
    };
    auto storage = boost::make_shared<MemoryStorage>();
    // Held by pointer because the last part of the test destroys the centre while a read document
    // is still on its way.
    auto centre = std::make_unique<NewsCenter>(std::static_pointer_cast<Feedback::RequestSender>(sender),
                                               QStringLiteral("http://127.0.0.1:1/news"));
    centre->setStorage(storage);
    auto* timer = timers.last();

    velmora::test::LogCapture capture;
    // The measured stretch runs from sending the update to the first start of the timer, which
    // comes when the document has been dealt with, with 60 seconds as the limit.
    const auto longestGap = feedback_test::longestEventLoopGap([&] { centre->update(); },
                                                               [&] { return !timer->starts.empty(); }, 60000);
    ASSERT_TRUE(longestGap);
    // A few milliseconds of work between two turns; reading this document on the window's thread
    // holds it for several seconds, the whole time.
    EXPECT_TRUE(longestGap->neverHeldLong(1000))
        << "the window's thread worked " << longestGap->longest << " ms between two turns of its loop, in "
        << longestGap->total << " ms";

    EXPECT_EQ(timer->starts.back(), NewsCenter::refreshMs);
    ASSERT_EQ(centre->stories().size(), 1);
    EXPECT_EQ(centre->stories()[0]->title(), QStringLiteral("G"));
    EXPECT_EQ(centre->stories()[0]->slideCount(), 1);
    // Only the good story asks for its state; the bad ones are rejected without touching the
    // store.
    EXPECT_EQ(storage->reads, 1);
    EXPECT_FALSE(storage->readElsewhere);
    // The 100 lines are shared by stories, slides, items and buttons, not granted to each kind.
    EXPECT_EQ(elementLineCount(capture), 100u);
    // Everything beyond the first 100 is counted: with 1000 bad stories after the good one, this
    // would be 152 + 1000 - 100 = 1052.
    EXPECT_EQ(capture.count(QStringLiteral("parse: %1 element error lines left out").arg(152 + bad - 100).toStdString()),
              1u);

    // A centre that goes away before the read document comes back gets nothing of it.
    body = document;
    centre->update();
    QCoreApplication::processEvents();  // the response is handed to the pool
    // The order is the point here: the pool finishes reading first, then the centre is destroyed,
    // and only then does the event loop run and deliver what was queued for it.
    QThreadPool::globalInstance()->waitForDone();
    centre.reset();
    QCoreApplication::processEvents();
    // Still the one read from the first document. This document has good stories too, and making
    // them would have asked the store again.
    EXPECT_EQ(storage->reads, 1);
}

TEST(NewsCenter, TimestampsBeyondTheRangeRejectTheirStory) {
    struct Case {
        const char* timestamp;
        bool accepted;
        qint64 milliseconds;
    };
    // The bounds are those of a signed 64-bit integer: its largest and smallest values are
    // accepted, one above the largest is not. A fraction is cut towards zero, so -1000.7 gives
    // -1000 and not -1001. The values in exponent form are floating point, and converting one
    // beyond the range to an integer is undefined in C++, so the range has to be checked before
    // the conversion.
    const Case cases[] = {
        {"-1000.7", true, -1000},
        {"9223372036854775807", true, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", true, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", false, 0},
        {"18446744073709551615", false, 0},
        {"1e300", false, 0},
        {"-9.3e18", false, 0},
    };
    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timestamp);
        velmora::test::LogCapture capture;
        const QByteArray one = QByteArray(R"({"news": [{"title": "T", "preview_image_48x48": "p", "id": "x", "timestamp": )") +
                               c.timestamp + "}]}";
        ASSERT_TRUE(centre.parse(one));
        // The centre is reused, so 0 also shows that a document whose only story is rejected still
        // replaces the story of the case before.
        ASSERT_EQ(centre.stories().size(), c.accepted ? 1 : 0);
        if (c.accepted && c.milliseconds == -1000)  // the extremes lie beyond the dates QDateTime keeps
            EXPECT_EQ(centre.stories()[0]->timestamp().toMSecsSinceEpoch(), c.milliseconds);
        EXPECT_EQ(capture.count("parseNewsNode: Parse news item error: timestamp out of range"), c.accepted ? 0u : 1u);
    }
}

TEST(NewsCenter, OpensOnlyWebAddressesWithTheLinkParameters) {
    // Has to come before the first open, since the address parameters are taken from this
    // process-wide object; "ic" comes back below as both source and utm_source.
    Feedback::UrlParams::initialize(QStringLiteral("ic"), QStringLiteral("de_DE"), QString());
    feedback_test::OpenedUrls opened;
    NewsCenter centre{std::shared_ptr<Feedback::RequestSender>(), QString()};
    centre.open(QStringLiteral("https://x.test/story"));
    centre.open(QStringLiteral("file:///etc/passwd"));
    centre.open(QStringLiteral("javascript:alert(1)"));
    // Three addresses were given and one was opened: the local file and the script are dropped.
    // The check must stop the test, as the first entry is read next.
    ASSERT_EQ(opened.urls.size(), 1);
    // No language redirect for a story page.
    EXPECT_TRUE(opened.urls[0].startsWith(QStringLiteral("https://x.test/story?source=ic&utm_source=ic&utm_medium=from_product&segment=")))
        << opened.urls[0].toStdString();
    // Removes the process-wide object, so that other tests in this program do not inherit its
    // values.
    delete Feedback::UrlParams::instance();
}

TEST(NewsCenter, IsOneProcessWideServiceThatKeepsItsRequest) {
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    // The requests are recorded but left unanswered, so the second update is made while the first
    // is still open.
    sender->answer = false;
    NewsCenter::initialize(std::static_pointer_cast<Feedback::RequestSender>(sender), QStringLiteral("https://x.test/news"));
    NewsCenter::initialize(std::shared_ptr<Feedback::RequestSender>(), QString());  // dropped: one exists
    NewsCenter* centre = NewsCenter::instance();
    ASSERT_NE(centre, nullptr);
    centre->update();
    centre->update();
    // An open request does not hold back the next one. Both are then compared with the same
    // values, which shows that sending the first neither used up nor altered what the second is
    // made from.
    ASSERT_EQ(sender->requests.size(), 2u);
    for (const auto& request : sender->requests) {
        EXPECT_EQ(request.url, "https://x.test/news");
        EXPECT_EQ(request.method, boost::beast::http::verb::get);
        // Boost.Beast writes HTTP/1.1 as 11.
        EXPECT_EQ(request.version, 11);
        EXPECT_TRUE(request.headers.empty());
        EXPECT_TRUE(request.cookies.empty());
        EXPECT_TRUE(request.content.empty());
    }
    // The instance belongs to the whole process, so it is taken down here and does not carry over
    // into another test.
    NewsCenter::deleter();
    EXPECT_FALSE(NewsCenter::isInitialized());
}

}  // namespace
