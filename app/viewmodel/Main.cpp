// The main view model and the list view's filter.
#include "app/viewmodel/Main.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/Analytics.h"
#include "app/viewmodel/ComparisonPictures.h"
#include "app/viewmodel/Settings.h"
#include "base/ImageProvider.h"
#include "base/NotifyList.h"
#include "base/NotifyListModel.h"
#include "feedback/Advertisement.h"
#include "feedback/Analytics.h"
#include "feedback/Links.h"
#include "feedback/MessageCenter.h"
#include "feedback/NewsCenter.h"
#include "notification/Center.h"
#include "softwareupdate/Manager.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace ViewModel {

namespace {

// A "file" URL becomes its local path; anything else (a plain path) passes unchanged.
QString getLocalFilePath(const QString& text) {
    // A plain path passes through because it does not parse as a "file" URL: in "C:/a.png" the
    // drive letter is taken for the scheme, so isLocalFile() is false and the text is returned as
    // given.
    const QUrl url(text);
    if (url.isValid() && url.isLocalFile()) return url.toLocalFile();
    return text;
}

// The files with an input extension that lie directly in the folder; sub-folders are not entered.
QDirIterator folderFiles(const QString& dir) {
    return QDirIterator(dir, validExtensions, QDir::Files);
}

// Walks the same iterator that processItemsInDir walks, so that the number addItems expects and
// the number it adds rest on one rule for which files count. An empty folder gives 0.
int countFolderFiles(const QString& dir) {
    int count = 0;
    for (QDirIterator files = folderFiles(dir); files.hasNext(); files.next()) ++count;
    return count;
}

// Takes the getter rather than the address, so the getter is called only once the links object is
// known to exist; without one, nothing is opened.
void openLink(QString (Feedback::Links::*link)()) {
    if (Feedback::Links* links = Feedback::Links::instance()) QDesktopServices::openUrl(QUrl((links->*link)()));
}

// The one test of what compressCount_ counts. The list handler and the state handler must both use
// it, or an item could be added to the counter under one rule and taken off under another.
bool isUnfinished(MediaItem::State state) {
    return state == MediaItem::InitState || state == MediaItem::CompressState;
}

}  // namespace

MediaFilter::MediaFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void MediaFilter::setFilterPhrase(const QString& phrase) {
    // An unchanged phrase neither signals nor filters again, which also ends the round trip when a
    // view's binding writes back the value it was just told.
    if (phrase == filterPhrase_) return;
    filterPhrase_ = phrase;
    emit filterPhraseChanged();
    invalidateFilter();
}

bool MediaFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (filterPhrase_.isEmpty()) return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // The row's object is carried by the model under ObjectRole. Once a phrase is set, a row whose
    // object is not a MediaItem is hidden; with no phrase it was accepted above.
    const auto* item = qobject_cast<MediaItem*>(index.data(Base::NotifyListModel::ObjectRole).value<QObject*>());
    return item && item->title().contains(filterPhrase_, Qt::CaseInsensitive);
}

Main::Main(QSharedPointer<SoftwareUpdate::Manager> updateManager,
           const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
           std::unique_ptr<Feedback::MessageCenter>&& messageCenter)
    : MainViewModelWithDefaultAppDb(updateManager, requestsPool, std::move(messageCenter), QString()),
      thumbnailProvider_(QSharedPointer<Base::Qml::ImageProvider>::create(Qt::IgnoreAspectRatio)),
      settings_(QSharedPointer<Settings>::create(updateManager)),
      comparisonPictures_(std::make_unique<ComparisonPictures>(settings_->pictureReaders(), settings_->imageJobQueue())),
      toolbarSettings_(QSharedPointer<AdvancedCompressingSettings>::create()),
      mediaList_(new Base::NotifyList()),
      listModel_(new Base::NotifyListModel(mediaList_, QStringList())),
      filter_(QSharedPointer<MediaFilter>::create(nullptr)) {
    about_.setCompany(QStringLiteral("Corvanta GMBH"));
    filter_->setSourceModel(listModel_);
    filter_->invalidate();
    // The list starts empty; from here on onMediaListChanged switches the action with the list's
    // content.
    clearAction_.setEnabled(false);
    connect(&clearAction_, &Base::Action::triggered, mediaList_, &Base::NotifyList::clear);
    if (messageCenter_) messageCenter_->start();
    if (Feedback::NewsCenter* news = Feedback::NewsCenter::instance()) news->update();
    // Connected while the list is still empty, so compressCount_ starts at 0 in step with it and
    // each later addition passes through the handler.
    connect(mediaList_, &Base::NotifyList::listChanged, this, &Main::onMediaListChanged);
    settings_->restore();
    loadAppDb();
    // This application shows no advertisement.
    if (Feedback::Advertisement* advertisement = Feedback::Advertisement::instance()) advertisement->setEnabled(false);
}

// The order matters: the list is emptied while the filter, the model and this object's handler
// still exist, then each object goes before the one it was built on: filter, list model, list. The
// last two are raw pointers owned here.
Main::~Main() {
    stopAndResetRequestsPool();
    mediaList_->clear();
    filter_.reset();
    delete listModel_;
    delete mediaList_;
}

QQuickImageProvider* Main::thumbnailProvider() const { return thumbnailProvider_.data(); }

QQuickImageProvider* Main::comparisonPictures() const { return comparisonPictures_.get(); }

int Main::itemsCount() const { return mediaList_->count(); }

bool Main::addItemsFromUrls(const QVariant& paths, const QString& source) {
    QStringList texts;
    // A variant holding a single string, as pasteFromClipboard passes, becomes a list of one in
    // the last branch. A type that fits no branch leaves the list empty, and addItems then returns
    // true, since 0 of 0 files were added.
    if (paths.metaType() == QMetaType::fromType<QUrl>()) {
        texts << paths.toUrl().toString();
    } else if (paths.metaType() == QMetaType::fromType<QList<QUrl>>()) {
        for (const QUrl& url : paths.value<QList<QUrl>>()) texts << url.toString();
    } else if (paths.canConvert<QStringList>()) {
        texts = paths.toStringList();
    }
    return addItems(texts, source);
}

// Works in two passes: the first counts the files to expect, the second adds them. For one file
// and a folder with three matching files, found is 4, and the result is true if added reaches 4
// too. A path that does not exist counts in neither pass.
bool Main::addItems(const QStringList& paths, const QString& source) {
    int found = 0;
    for (const QString& text : paths) {
        const QFileInfo info(getLocalFilePath(text));
        if (info.isDir())
            found += countFolderFiles(info.filePath());
        else if (info.isFile())
            ++found;
    }
    int added = 0;
    const int count = static_cast<int>(paths.size());
    for (int i = 0; i < count; ++i) {
        const QString path = getLocalFilePath(paths[i]);
        const QFileInfo info(path);
        // Looked up afresh: a file that disappeared after the first pass is skipped here, which
        // leaves added below found and the result false.
        if (!info.exists()) continue;
        const bool proceed = info.isDir() ? processItemsInDir(path, source, i, count, added)
                                          : processItem(path, source, i, count, added);
        // A refused item ends the whole batch, not just its folder.
        if (!proceed) break;
    }
    Feedback::Analytics::addEvent<Analytics::Compression::Add>(
        QStringLiteral("source %1 | files-number %2").arg(source).arg(added), {}, {}, true);
    return added == found;
}

bool Main::processItemsInDir(const QString& dir, const QString& source, int index, int count, int& added) {
    for (QDirIterator files = folderFiles(dir); files.hasNext();)
        if (!processItem(files.next(), source, index, count, added)) return false;
    return true;
}

// The index is that of the path given to addItems, not of a file within a folder: with a count of
// 3, index 2 makes isLast true. The shared counter grows only after the item was accepted.
bool Main::processItem(const QString& path, const QString& source, int index, int count, int& added) {
    if (!addItem(path, source, index + 1 == count)) return false;
    ++added;
    return true;
}

bool Main::addItem(const QString& path, const QString&, bool isLast) {
    if (Feedback::Advertisement* advertisement = Feedback::Advertisement::instance(); advertisement && isLast)
        advertisement->retreive();
    // Prepending puts the newest item on top, so a, b, c are listed as c, b, a. Connecting and
    // counting the item is left to onMediaListChanged, which must not be repeated here.
    mediaList_->prepend(QSharedPointer<MediaItem>::create(path, settings_, toolbarSettings_, thumbnailProvider_));
    return true;
}

bool Main::addItem(const QByteArray& imageData, const QString&, bool isLast) {
    if (Feedback::Advertisement* advertisement = Feedback::Advertisement::instance(); advertisement && isLast)
        advertisement->retreive();
    mediaList_->prepend(QSharedPointer<MediaItem>::create(imageData, settings_, toolbarSettings_, thumbnailProvider_));
    return true;
}

void Main::pasteFromClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data) return;
    const QString source = QStringLiteral("ctrlv");
    if (data->hasText()) {
        const QString text = clipboard->text(QClipboard::Clipboard);
        const QFileInfo info(text);
        // The whole text must name one existing file or folder. Several lines of paths, or a
        // "file" URL, fail this test and fall through to the URLs below.
        if (!text.isEmpty() && (info.isDir() || info.isFile())) {
            addItemsFromUrls(text, source);
            return;
        }
    }
    // Comes before the picture data, so that a copied file which also offers its image is added as
    // a file, with its path.
    if (data->hasUrls()) {
        addItemsFromUrls(QVariant::fromValue(data->urls()), source);
        return;
    }
    // A picture as data: its bytes as offered, PNG when the clipboard offers it, else the first image
    // type it lists. Nothing decodes them here; the item does, off this thread.
    const QStringList formats = data->formats();
    QString type = formats.contains(QStringLiteral("image/png")) ? QStringLiteral("image/png") : QString();
    for (auto it = formats.begin(); type.isEmpty() && it != formats.end(); ++it)
        if (it->startsWith(QLatin1String("image/"))) type = *it;
    if (type.isEmpty()) return;
    const QByteArray bytes = data->data(type);
    if (!bytes.isEmpty()) addItem(bytes, source, true);
}

void Main::clearItems(bool deleteFiles) {
    if (deleteFiles) {
        // Must run before the clear below, after which the items can no longer be reached through
        // the list.
        for (const QSharedPointer<QObject>& entry : *mediaList_)
            if (auto* item = qobject_cast<MediaItem*>(entry.data())) item->discardOutput();
    }
    mediaList_->clear();
}

void Main::showSite() const { openLink(&Feedback::Links::webUrl); }
void Main::showHelpCenter() const { openLink(&Feedback::Links::webHelpUrl); }
void Main::showTwitter() const { openLink(&Feedback::Links::webTwitterUrl); }
void Main::showReddit() const { openLink(&Feedback::Links::webRedditUrl); }

void Main::connectItem(const QSharedPointer<MediaItem>& item) {
    // Direct, so that the handler sees the state that belongs to this signal. Were delivery
    // queued, an item going from InitState through CompressState to a finished state could be
    // finished by the time both signals arrive, and would be subtracted twice.
    connect(item.data(), &MediaItem::stateChanged, this, &Main::onMediaItemStateChanged, Qt::DirectConnection);
    connect(item.data(), &MediaItem::deleteRequested, this, qOverload<bool>(&Main::deleteItemRequested),
            Qt::DirectConnection);
}

void Main::onMediaListChanged(Base::ListChangedSignalArgs args) {
    switch (args.action()) {
    case Base::ListChangedSignalArgs::Add:
        for (const QSharedPointer<QObject>& entry : args.items()) {
            const QSharedPointer<MediaItem> item = entry.objectCast<MediaItem>();
            if (!item) continue;
            connectItem(item);
            if (isUnfinished(item->state())) ++compressCount_;
            emit compressCountChanged();
        }
        break;
    case Base::ListChangedSignalArgs::Remove:
    case Base::ListChangedSignalArgs::Clear:
        // The removed items are taken from the arguments, as the list no longer holds them.
        for (const QSharedPointer<QObject>& entry : args.oldItems()) {
            const QSharedPointer<MediaItem> item = entry.objectCast<MediaItem>();
            if (!item) continue;
            // An item removed before it finished takes its share of the counter with it; a
            // finished one was already subtracted by onMediaItemStateChanged.
            if (isUnfinished(item->state())) --compressCount_;
            emit compressCountChanged();
            // An item still held elsewhere may change state after its removal; without this it
            // would be subtracted a second time.
            item->disconnect(this);
        }
        break;
    default:
        break;
    }
    clearAction_.setEnabled(!mediaList_->isEmpty());
    emit itemsCountChanged();
}

// Only crossing the line between unfinished and finished moves the counter: InitState to
// CompressState leaves it, CompressState to a finished state takes 1 off, and a finished item
// going back to either adds 1.
void Main::onMediaItemStateChanged(ViewModel::MediaItem::State oldState) {
    // With a direct connection sender() is valid only if the item emits on this object's thread.
    const auto* item = qobject_cast<MediaItem*>(sender());
    if (!item) return;
    const bool wasUnfinished = isUnfinished(oldState);
    const bool isNowUnfinished = isUnfinished(item->state());
    if (wasUnfinished && !isNowUnfinished) --compressCount_;
    if (!wasUnfinished && isNowUnfinished) ++compressCount_;
    emit compressCountChanged();
}

void Main::onMessageReceived(Feedback::Message message) {
    if (Notification::Center* center = Notification::Center::instance()) center->showMessage(message);
}

void Main::deleteItemRequested(bool deleteFile) {
    auto* item = qobject_cast<MediaItem*>(sender());
    const int index = item ? mediaList_->indexOf(item) : -1;
    // Also covers an item that has already left the list, so a repeated request does nothing.
    if (index < 0) return;
    // Before the removal, which may release the last reference to the item.
    if (deleteFile) item->discardOutput();
    mediaList_->remove(index);
}

}  // namespace ViewModel
