// Story progress through slide flags, state changes and the watched-last order of the sorted view.
#include "feedback/NewsItems.h"

#include "base/NotifyListModel.h"
#include "feedback/Analytics.h"
#include "feedback/UrlParams.h"

#include "fakes.h"
#include "links.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using Feedback::NewsFragment;
using Feedback::NewsSlideItem;
using Feedback::NewsStorage;

// Builds a story in memory, with no database behind it. Each slide has an empty content list, so
// only the slide flags and the story state are in play. The id is random, which keeps two stories
// from sharing one; a test that checks the id builds its NewsFragment itself.
QSharedPointer<NewsFragment> story(int slides, NewsStorage::State state = NewsStorage::New,
                                   const QString& title = QStringLiteral("story")) {
    QList<QSharedPointer<NewsSlideItem>> list;
    for (int i = 0; i < slides; ++i)
        list.append(QSharedPointer<NewsSlideItem>::create(QStringLiteral("bg"), QStringLiteral("t"), 1000,
                                                          QList<QSharedPointer<Feedback::NewsContentAbstractItem>>{}));
    return QSharedPointer<NewsFragment>::create(title, QString(), QString(), QDateTime(), QUuid::createUuid(), state,
                                                std::move(list));
}

// Records the story's signals in the order they come.
struct SignalLog {
    // The connections are tied to the context member rather than to the fragment alone. The
    // lambdas capture this, and the fragment outlives the log in these tests, so a later signal
    // would otherwise write into a destroyed object.
    explicit SignalLog(NewsFragment& fragment) {
        QObject::connect(&fragment, &NewsFragment::stateChanged, &context, [this] { names << QStringLiteral("state"); });
        QObject::connect(&fragment, &NewsFragment::watchedChanged, &context,
                         [this] { names << QStringLiteral("watched"); });
        QObject::connect(&fragment, &NewsFragment::lastWatchedSlideChanged, &context,
                         [this] { names << QStringLiteral("last"); });
    }
    QObject context;  // ends the connections with the log
    QStringList names;
};

// The index must lie within the story's slides. The cast gives null for an object of another
// class, and callers use the result without a check, so a wrong type ends the test program instead
// of failing one expectation.
NewsSlideItem* slide(NewsFragment& fragment, int index) {
    return qobject_cast<NewsSlideItem*>(fragment.slides().at(index));
}

// Each step flips one slide flag and then compares three results: the signals in their exact
// order, the slide mark and the story state. Nothing calls the fragment directly, so the test
// shows that it listens to its own slides.
TEST(NewsItems, SlideFlagsDriveStoryProgress) {
    struct Step {
        int slide;
        bool watched;
        // Index of the slide whose flag changed last, whichever way it changed; it is neither the
        // highest watched index nor a count.
        int lastWatched;
        NewsStorage::State state;
        QStringList signalNames;
    };
    struct Case {
        const char* name;
        int slides;
        QList<Step> steps;
    };
    // The order matters, since the lists are compared element by element: the state is announced
    // first, then the watched property, then the slide mark.
    const QStringList done{QStringLiteral("state"), QStringLiteral("watched"), QStringLiteral("last")};
    const QStringList last{QStringLiteral("last")};
    // Only the last slide completes a story: of three slides, index 2 alone gives Watched, while
    // index 1 leaves it New. In the last case slide 1 completes the story and sets the mark to 1,
    // slide 0 moves the mark back to 0, and clearing slide 1 moves it to 1 again while the state
    // stays Watched. Completion is therefore not undone by a flag going back to false.
    const QList<Case> cases{
        {"one slide completes at once", 1, {{0, true, 0, NewsStorage::Watched, done}}},
        {"last slide alone completes", 3, {{2, true, 2, NewsStorage::Watched, done}}},
        {"middle slide only moves the mark", 3, {{1, true, 1, NewsStorage::New, last}}},
        {"same flag again changes nothing", 2, {{0, true, 0, NewsStorage::New, last}, {0, true, 0, NewsStorage::New, {}}}},
        {"flag back to false moves the mark, keeps the state",
         2,
         {{1, true, 1, NewsStorage::Watched, done}, {0, true, 0, NewsStorage::Watched, last},
          {1, false, 1, NewsStorage::Watched, last}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One story serves all steps of a case, because later steps depend on the flags and state
        // left by earlier ones.
        auto fragment = story(c.slides);
        for (const auto& step : c.steps) {
            // A new log for each step keeps the signals of earlier steps out of the comparison, so
            // an empty expected list really means that this step was silent.
            SignalLog log(*fragment);
            slide(*fragment, step.slide)->setWatched(step.watched);
            EXPECT_EQ(log.names, step.signalNames);
            EXPECT_EQ(fragment->lastWatchedSlide(), step.lastWatched);
            EXPECT_EQ(fragment->state(), step.state);
        }
    }
}

TEST(NewsItems, SetStateSignalsOnlyChanges) {
    // Without slides no flag can drive the story, so the signals seen here come from setState
    // alone.
    auto empty = story(0);
    EXPECT_EQ(empty->slideCount(), 0);
    SignalLog log(*empty);
    // The story was built as New, so this sets the value it already has and must stay silent.
    empty->setState(NewsStorage::New);
    EXPECT_TRUE(log.names.isEmpty());
    empty->setState(NewsStorage::Seen);
    EXPECT_EQ(log.names, QStringList{QStringLiteral("state")});
    empty->setState(NewsStorage::Watched);
    // The log adds up over the test: the first "state" is left from Seen, and the step to Watched
    // adds "state" and "watched". No "last" appears, because setting the state does not move the
    // slide mark.
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("state"), QStringLiteral("state"), QStringLiteral("watched")}));
    EXPECT_TRUE(empty->isWatched());
}

TEST(NewsItems, FilterPutsWatchedStoriesLast) {
    // This list owns the stories; the model below keeps bare pointers to them, so the list has to
    // live as long as the model is read. Watched stories stand at both ends of the source to make
    // the sort move something.
    const QList<QSharedPointer<NewsFragment>> stories{story(1, NewsStorage::Watched, QStringLiteral("w1")),
                                                      story(1, NewsStorage::New, QStringLiteral("n")),
                                                      story(1, NewsStorage::Seen, QStringLiteral("s")),
                                                      story(1, NewsStorage::Watched, QStringLiteral("w2"))};
    QStandardItemModel model;
    for (const auto& s : stories) {
        auto* item = new QStandardItem;
        // Stored as QObject* because the value is read back with value<QObject*>(); a QVariant
        // holding another pointer type might not convert.
        item->setData(QVariant::fromValue<QObject*>(s.data()), Base::NotifyListModel::ObjectRole);
        model.appendRow(item);
    }
    Feedback::NewsFragmentFilter filter;
    filter.setSourceModel(&model);
    // A proxy model keeps the source order until a sort column is chosen, so without this call the
    // watched story w1 would stay first.
    filter.sort(0);
    QStringList titles;
    for (int row = 0; row < filter.rowCount(); ++row)
        titles << qobject_cast<NewsFragment*>(
                      filter.index(row, 0).data(Base::NotifyListModel::ObjectRole).value<QObject*>())
                      ->title();
    // Within the watched group w1 stays ahead of w2, as in the source, so the sort must not
    // shuffle stories that compare equal.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("n"), QStringLiteral("s"), QStringLiteral("w1"), QStringLiteral("w2")}));
}

// The statistics sender over a recording sender with one collector, and the link parameters of a
// German user; both are gone after the test.
struct Statistics {
    // Collectors are set on the instance, so initialize has to come first. The sender member is
    // declared below but is already built when this body runs.
    Statistics() {
        Feedback::Analytics::initialize(std::static_pointer_cast<Feedback::RequestSender>(sender), QString(),
                                        QStringLiteral("client"), QStringLiteral("app"), QStringLiteral("1"));
        Feedback::Analytics::instance()->setCollectors({QStringLiteral("https://collector.test/collect")});
        Feedback::UrlParams::initialize(QStringLiteral("ic"), QStringLiteral("de_DE"), QString());
    }
    // Both services are process-wide instances. Deleting them here lets the next test initialize
    // its own and keeps its hits away from this sender.
    ~Statistics() {
        delete Feedback::Analytics::instance();
        delete Feedback::UrlParams::instance();
    }
    // The category, action and label of every hit sent so far.
    QStringList events() const {
        // Cuts each address from "&ec=" up to "&z=", so "...&ec=A&ea=B&el=C&z=5" gives
        // "&ec=A&ea=B&el=C". The changing z value and the client fields in front stay out of the
        // comparison.
        QStringList result;
        for (const auto& request : sender->requests) {
            const QString url = QString::fromStdString(request.url);
            const qsizetype from = url.indexOf(QStringLiteral("&ec="));
            result << url.mid(from, url.indexOf(QStringLiteral("&z=")) - from);
        }
        return result;
    }
    std::shared_ptr<feedback_test::RecordingSender> sender = std::make_shared<feedback_test::RecordingSender>();
};

TEST(NewsItems, ButtonOpensOnlyWebAddressesAndCountsEveryClick) {
    Statistics statistics;
    feedback_test::OpenedUrls opened;
    const QUuid storyId = QUuid::fromString(QStringLiteral("{0000000a-0000-4000-8000-000000000001}"));
    const QString event = QStringLiteral("&ec=NewsCenter&ea=NewsOpenUrl&el=0000000a-0000-4000-8000-000000000001");
    struct Case {
        const char* url;
        const char* opened;  // null: nothing may be opened
    };
    // The expected address is only a prefix, so parameters after it are not checked. In the first
    // case the fragment "#top" is gone from the opened address; in the second the scheme is
    // lower-cased and the existing query makes the additions start with "&" instead of "?".
    const Case cases[] = {
        {"https://x.test/buy#top", "https://x.test/buy?source=ic&utm_source=ic&utm_medium=from_product"
                                   "&redirect-locale=de&segment="},
        {"HTTP://x.test/a?b=1", "http://x.test/a?b=1&source=ic"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.urls.clear();
        statistics.sender->requests.clear();
        Feedback::NewsContentButtonItem button(QStringLiteral("Buy"), QString::fromUtf8(c.url), storyId);
        EXPECT_EQ(button.type(), Feedback::NewsContentAbstractItem::Button);
        button.trigger();
        if (c.opened) {
            ASSERT_EQ(opened.urls.size(), 1);
            EXPECT_TRUE(opened.urls[0].startsWith(QString::fromUtf8(c.opened))) << opened.urls[0].toStdString();
        } else {
            EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.join(u' ').toStdString();
        }
        // Checked for refused addresses as well: a click on a file, script or empty address opens
        // nothing but is still counted exactly once.
        EXPECT_EQ(statistics.events(), QStringList{event});
    }
}

// The event takes its label from the story id, written without braces, and needs no slides.
TEST(NewsItems, ShowEventNamesTheStory) {
    Statistics statistics;
    QList<QSharedPointer<NewsSlideItem>> none;
    NewsFragment fragment(QStringLiteral("t"), QString(), QString(), QDateTime(),
                          QUuid::fromString(QStringLiteral("{0000000b-0000-4000-8000-000000000002}")), NewsStorage::New,
                          std::move(none));
    fragment.sendNewsShowEvent();
    EXPECT_EQ(statistics.events(),
              QStringList{QStringLiteral("&ec=NewsCenter&ea=NewsShow&el=0000000b-0000-4000-8000-000000000002")});
}

}  // namespace
