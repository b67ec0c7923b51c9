#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

namespace qb {

// Request or reply headers, in order, as raw bytes.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The first value of a header, compared case-insensitively; empty if absent.
QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name);

// An HTTP answer as it arrived: any status, the body unread.
struct RawReply {
    int status = 0;
    QByteArray body;
    HttpHeaders headers;

    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
};

// One file part of a multipart/form-data body.
struct FilePart {
    QByteArray name;        // the form field, e.g. "image"
    QString fileName;       // e.g. "photo.jpg"
    QByteArray contentType; // e.g. "image/jpeg"
    QByteArray bytes;
};

// A multipart/form-data body: text fields first, then the files, each in the
// order given.
struct MultipartForm {
    QList<std::pair<QByteArray, QString>> fields;
    QList<FilePart> files;

    // The encoded body and its Content-Type (with a fresh random boundary).
    std::pair<QByteArray, QByteArray> encode() const;
};

} // namespace qb
