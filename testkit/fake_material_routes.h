#pragma once

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

namespace qb::test {

// The student's material downloads on the fake online service or the fake
// exam server:
//   GET /school/materials/<uuid>/link   {"url": a direct address or null}
//   GET /school/materials/<uuid>/file   the file's bytes
// and pages or files at addresses of the same server, for materials that are
// links. Requests are counted per material.
class FakeMaterialRoutes {
public:
    explicit FakeMaterialRoutes(FakeService& service);
    explicit FakeMaterialRoutes(FakeExamServer& server);

    // "/link" answers {"url": null} and "/file" the bytes.
    void serveFile(const QString& uuid, QByteArray bytes,
                   QByteArray contentType = QByteArrayLiteral("application/octet-stream"));
    // "/link" answers {"url": <a storage address of this server>} and that
    // address the bytes; "/file" is not served.
    void serveDirect(const QString& uuid, QByteArray bytes,
                     QByteArray contentType = QByteArrayLiteral("application/octet-stream"));
    // "/link" answers {"url": null}, for materials fetched from their own link.
    void serveNoDirect(const QString& uuid);
    // Bytes at "<base>/api/app/v1/pages/<name>" with that content type (the
    // connection dropped instead when `drop`); returns the absolute address.
    QString servePage(const QString& name, QByteArray bytes, QByteArray contentType, bool drop = false);
    // "/file" of the material drops the connection, as a lost network does.
    void dropFile(const QString& uuid);

    // Requests to "/link" and "/file" of the material so far.
    int linkRequests(const QString& uuid) const { return links_.value(uuid); }
    int fileRequests(const QString& uuid) const { return files_.value(uuid); }

private:
    using Reply = FakeHttpServer::Reply;
    using Handler = FakeHttpServer::Handler;

    void route(const QString& path, Handler handler);
    QString address(const QString& path) const;

    std::function<void(const QString&, Handler)> route_;
    QString base_;
    QHash<QString, int> links_;
    QHash<QString, int> files_;
};

} // namespace qb::test
