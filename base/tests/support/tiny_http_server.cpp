/*
 * Answers HTTP requests with one fixed reply. The constructor listens and connects the callbacks;
 * bytes then gather per connection until a request is complete, and only then is it stored,
 * answered and announced. It needs a running event loop.
 */
#include "tiny_http_server.h"

#include <QTcpSocket>

namespace base_test {

TinyHttpServer::TinyHttpServer(int status, QByteArray body) : status_(status), body_(std::move(body)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0) return;
                qsizetype length = 0;
                for (const QByteArray& line : buffer->left(headerEnd).split('\n')) {
                    // The 15 skipped characters are "content-length:"; trimming also takes off the
                    // carriage return left by the split.
                    if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
                }
                // With headers ending at 100 and a length of 5, nothing happens before 109 bytes
                // are in.
                if (buffer->size() < headerEnd + 4 + length) return;
                requests_.append(*buffer);
                buffer->clear();
                socket->write("HTTP/1.1 " + QByteArray::number(status_) + " Answer\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                socket->disconnectFromHost();
                emit requestReceived();
            });
        }
    });
}

}  // namespace base_test
