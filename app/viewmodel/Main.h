// The main window's view model: the list of per-file items and the model the list view shows,
// the compression settings and the toolbar options, the shared thumbnail provider, the counters
// the window shows and asks before quitting, and the entries for new work (file dialog, drag and
// drop, clipboard). It removes items on request, deleting only outputs they wrote.
#pragma once

#include "AppUtils/Qml/AdReceiver.h"
#include "AppUtils/Qml/MainViewModel.h"
#include "app/viewmodel/MediaItem.h"
#include "base/Action.h"
#include "base/SignalArgs.h"

#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>

#include <memory>

class QQuickImageProvider;

namespace Base {
class NotifyList;
class NotifyListModel;
}  // namespace Base
namespace Base::Qml {
class ImageProvider;
}
namespace SoftwareUpdate {
class Manager;
}
namespace velmora::http {
class HttpRequestsPool;
}

namespace ViewModel {

class Settings;
class AdvancedCompressingSettings;
class ComparisonPictures;

// The list view's model: the items in list order, filtered by a phrase in their titles.
class MediaFilter : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString filterPhrase READ filterPhrase WRITE setFilterPhrase NOTIFY filterPhraseChanged)
public:
    explicit MediaFilter(QObject* parent = nullptr);

    QString filterPhrase() const { return filterPhrase_; }
    void setFilterPhrase(const QString& phrase);

signals:
    void filterPhraseChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString filterPhrase_;
};

class Main : public AppUtils::Qml::MainViewModelWithDefaultAppDb {
    Q_OBJECT
    Q_MOC_INCLUDE("app/viewmodel/Settings.h")
    Q_MOC_INCLUDE("app/viewmodel/AdvancedCompressingSettings.h")
    Q_MOC_INCLUDE(<QQuickImageProvider>)
    Q_PROPERTY(QQuickImageProvider* thumbnailProvider READ thumbnailProvider CONSTANT)
    Q_PROPERTY(QQuickImageProvider* bannerProvider READ bannerProvider CONSTANT)
    // The comparison window's pictures of inputs and outputs (ComparisonPictures.h).
    Q_PROPERTY(QQuickImageProvider* comparisonPictures READ comparisonPictures CONSTANT)
    Q_PROPERTY(ViewModel::Settings* settingsViewModel READ settingsViewModel CONSTANT)
    Q_PROPERTY(ViewModel::AdvancedCompressingSettings* advancedCompressingSettings READ advancedCompressingSettings CONSTANT)
    Q_PROPERTY(ViewModel::MediaFilter* mediaItems READ mediaItems CONSTANT)
    Q_PROPERTY(AppUtils::Qml::AdReceiver* adReceiver READ adReceiver CONSTANT)
    Q_PROPERTY(int itemsCount READ itemsCount NOTIFY itemsCountChanged)
    Q_PROPERTY(int compressCount READ compressCount NOTIFY compressCountChanged)
    Q_PROPERTY(Base::Action* clearItemsAction READ clearItemsAction CONSTANT)
public:
    Main(QSharedPointer<SoftwareUpdate::Manager> updateManager,
         const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
         std::unique_ptr<Feedback::MessageCenter>&& messageCenter);
    ~Main() override;

    QQuickImageProvider* thumbnailProvider() const;
    QQuickImageProvider* bannerProvider() const { return adReceiver_.bannerProvider(); }
    QQuickImageProvider* comparisonPictures() const;
    AppUtils::Qml::AdReceiver* adReceiver() { return &adReceiver_; }
    Settings* settingsViewModel() const { return settings_.data(); }
    AdvancedCompressingSettings* advancedCompressingSettings() const { return toolbarSettings_.data(); }
    MediaFilter* mediaItems() const { return filter_.data(); }
    int itemsCount() const;
    int compressCount() const { return compressCount_; }
    Base::Action* clearItemsAction() { return &clearAction_; }
    Base::NotifyList* mediaList() const { return mediaList_; }

    // Drop and clipboard: a list of paths or URL texts, a single one, or a list of URLs.
    Q_INVOKABLE bool addItemsFromUrls(const QVariant& paths, const QString& source);
    // Files are added; a folder adds the files with an input extension that lie directly in it.
    // True when every file found was added.
    Q_INVOKABLE bool addItems(const QStringList& paths, const QString& source);
    Q_INVOKABLE void pasteFromClipboard();
    Q_INVOKABLE void showSite() const;
    Q_INVOKABLE void showHelpCenter() const;
    Q_INVOKABLE void showTwitter() const;
    Q_INVOKABLE void showReddit() const;

    bool addItem(const QString& path, const QString& source, bool isLast);
    // A picture pasted as data: the bytes of one of the clipboard's image types, decoded off the Qt
    // thread by the item.
    bool addItem(const QByteArray& imageData, const QString& source, bool isLast);

public slots:
    // Removes every item; with deleteFiles, also the outputs they wrote (a running job's output
    // when it ends).
    void clearItems(bool deleteFiles);
    void clearItems() { clearItems(false); }

signals:
    void itemsCountChanged();
    void compressCountChanged();

private slots:
    void onMediaListChanged(Base::ListChangedSignalArgs args);
    void onMediaItemStateChanged(ViewModel::MediaItem::State oldState);
    void deleteItemRequested(bool deleteFile);
    void deleteItemRequested() { deleteItemRequested(false); }

protected slots:
    void onMessageReceived(Feedback::Message message) override;

private:
    bool processItemsInDir(const QString& dir, const QString& source, int index, int count, int& added);
    bool processItem(const QString& path, const QString& source, int index, int count, int& added);
    void connectItem(const QSharedPointer<MediaItem>& item);

    AppUtils::Qml::AdReceiver adReceiver_;
    QSharedPointer<Base::Qml::ImageProvider> thumbnailProvider_;
    QSharedPointer<Settings> settings_;
    // Asks the settings' readers and queue: goes before them.
    std::unique_ptr<ComparisonPictures> comparisonPictures_;
    QSharedPointer<AdvancedCompressingSettings> toolbarSettings_;
    Base::NotifyList* mediaList_ = nullptr;
    Base::NotifyListModel* listModel_ = nullptr;
    QSharedPointer<MediaFilter> filter_;
    Base::Action clearAction_;
    int compressCount_ = 0;
};

}  // namespace ViewModel
