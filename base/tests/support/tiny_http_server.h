// A local HTTP peer of the Base tests on 127.0.0.1 (ephemeral port): it takes whole requests
// (headers and a Content-Length body), keeps them and answers each with a fixed status and body.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

namespace base_test {

class TinyHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TinyHttpServer(int status = 200, QByteArray body = {});
    quint16 port() const { return server_.serverPort(); }
    const QList<QByteArray>& requests() const { return requests_; }

signals:
    void requestReceived();

private:
    QTcpServer server_;
    int status_;
    QByteArray body_;
    QList<QByteArray> requests_;
};

}  // namespace base_test
