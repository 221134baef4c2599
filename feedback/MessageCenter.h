// Fetches the in-app message feed (XML), picks the messages meant for this installation by
// platform, country, date, version and run count, remembers which ones it delivered
// ("MessageCenter/<id>") and emits each one to deliver. The first fetch comes 30 s after start();
// then every 6 hours, or after 15 minutes while new messages wait.
//
// The feed is downloaded up to velmora::feedDocumentMaxBytes and read on Qt's global thread pool, as
// UTF-8 text, by the event reader of velmora/util/xml_reader.h, one message at a time; a document
// the reader refuses (larger than that, expanding its entities past the parser's limit or handing
// over more than that, nested deeper than velmora::feedDocumentMaxDepth, making the parser walk
// more declared attributes than it allows, or taking more of the parser's memory than it allows)
// delivers nothing (logged as an error), as does one that is not well-formed (not logged). What a
// feed read declares that the reader does not take (declarations after a parameter-entity
// reference, references in text to entities declared there) is logged as a warning. Delivery and
// the next fetch are decided back on the centre's thread.
//
// A "launch" filter whose "each" is 0, negative or no number divides nothing: the message is
// excluded. Actions whose address is not http or https are dropped (logged).
#pragma once

#include "base/Logger.h"
#include "feedback/Analytics.h"
#include "feedback/Message.h"

#include <QObject>

#include <memory>

namespace velmora::http {
struct HttpSimpleResponse;
class HttpRequestsPool;
}

namespace Feedback {

class RequestSender;
class SingleShotTimer;

class MessageCenter : public QObject, Base::Logger<FeedbackChannel, MessageCenter> {
    Q_OBJECT
public:
    static constexpr int firstFetchMs = 30000;
    static constexpr int fetchIntervalMs = 21600000;
    static constexpr int pendingFetchIntervalMs = 900000;

    MessageCenter(const std::shared_ptr<RequestSender>& sender, MessageCenterLaunchParams&& params,
                  QObject* parent = nullptr);
    MessageCenter(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, MessageCenterLaunchParams&& params,
                  QObject* parent = nullptr);
    ~MessageCenter() override;

    void start();

    // The messages of a feed that pass the filters, in document order. Safe on any thread.
    QList<Message> extractMessages(MessageProcessParams&& params) const;
    // Delivers the messages; false when a new message stopped the walk before the end.
    bool processMessages(const QList<Message>& messages);

signals:
    void messageReceived(const Feedback::Message& message);

protected slots:
    void reload();

private:
    void handleResponse(const velmora::http::HttpSimpleResponse& response);

    std::shared_ptr<RequestSender> sender_;
    MessageCenterLaunchParams params_;
    std::unique_ptr<SingleShotTimer> timer_;
};

}  // namespace Feedback
