#pragma once

#include <QByteArrayView>

namespace qb {

// Whether parseJson takes `text`, checked without building anything from it.
bool isJsonText(QByteArrayView text);

} // namespace qb
