// qbm markup to a QbmDocument.
//
// The Markdown subset (on md4c): paragraphs, hard breaks, *italic*,
// **bold**, ++underline++, ordered and bulleted lists, pipe tables, block
// quotes, "![alt](asset:key)" pictures, "{{blank}}" gaps, "$...$" and
// "$$...$$" mathematics and "\ce{...}" chemistry. Raw HTML is kept as text
// and links show as their text.
#pragma once

#include "quillbrook/core/qbm/qbm_document.h"

#include <QString>

#include <memory>

namespace qb {

// Parses without caching.
std::shared_ptr<const QbmDocument> parseQbm(const QString& markup);

// Parses through the process-wide cache: the same text gives the same
// document, so views of a list scrolling past do not parse again.
std::shared_ptr<const QbmDocument> cachedQbm(const QString& markup);

// The process-wide cache of parsed documents, least recently used first out.
class QbmCache {
public:
    static QbmCache& instance();

    std::shared_ptr<const QbmDocument> get(const QString& markup);
    void clear();
    int size() const;
    int capacity() const { return capacity_; }

private:
    explicit QbmCache(int capacity) : capacity_(capacity) {}
    int capacity_;
};

// A one-line-per-block text form of a document, for tests and logs.
QString dumpQbm(const QbmDocument& doc);

}  // namespace qb
