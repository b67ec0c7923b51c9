#include "testkit/fake_material_routes.h"

namespace qb::test {

namespace {

QString materialPath(const QString& uuid, const char* what) {
    return QStringLiteral("/school/materials/") + uuid + QLatin1Char('/') + QLatin1String(what);
}

} // namespace

FakeMaterialRoutes::FakeMaterialRoutes(FakeService& service)
    : route_([&service](const QString& path, Handler handler) { service.route("GET", path, std::move(handler)); }),
      base_(service.baseUrl().toString()) {}

FakeMaterialRoutes::FakeMaterialRoutes(FakeExamServer& server)
    : route_([&server](const QString& path, Handler handler) { server.route("GET", path, std::move(handler)); }),
      base_(server.url()) {}

void FakeMaterialRoutes::route(const QString& path, Handler handler) { route_(path, std::move(handler)); }

QString FakeMaterialRoutes::address(const QString& path) const {
    return base_ + QStringLiteral("/api/app/v1") + path;
}

void FakeMaterialRoutes::serveFile(const QString& uuid, QByteArray bytes, QByteArray contentType) {
    serveNoDirect(uuid);
    route(materialPath(uuid, "file"), [this, uuid, bytes, contentType](const FakeHttpServer::Request&) {
        ++files_[uuid];
        return Reply::raw(bytes).withHeader("Content-Type", contentType);
    });
}

void FakeMaterialRoutes::serveDirect(const QString& uuid, QByteArray bytes, QByteArray contentType) {
    const QString storage = QStringLiteral("/storage/") + uuid;
    route(storage, [bytes, contentType](const FakeHttpServer::Request&) {
        return Reply::raw(bytes).withHeader("Content-Type", contentType);
    });
    const QString url = address(storage);
    route(materialPath(uuid, "link"), [this, uuid, url](const FakeHttpServer::Request&) {
        ++links_[uuid];
        return Reply::json(Json{{"url", url}});
    });
}

void FakeMaterialRoutes::serveNoDirect(const QString& uuid) {
    route(materialPath(uuid, "link"), [this, uuid](const FakeHttpServer::Request&) {
        ++links_[uuid];
        return Reply::json(Json{{"url", nullptr}});
    });
}

QString FakeMaterialRoutes::servePage(const QString& name, QByteArray bytes, QByteArray contentType, bool drop) {
    const QString path = QStringLiteral("/pages/") + name;
    route(path, [bytes, contentType, drop](const FakeHttpServer::Request&) {
        Reply reply = Reply::raw(bytes).withHeader("Content-Type", contentType);
        reply.dropConnection = drop;
        return reply;
    });
    return address(path);
}

void FakeMaterialRoutes::dropFile(const QString& uuid) {
    serveNoDirect(uuid);
    route(materialPath(uuid, "file"), [this, uuid](const FakeHttpServer::Request&) {
        ++files_[uuid];
        Reply reply;
        reply.dropConnection = true;
        return reply;
    });
}

} // namespace qb::test
