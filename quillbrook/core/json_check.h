#pragma once

#include <QByteArrayView>

namespace qb {

// Whether parseJson takes `text` and it can stand as it is inside a larger
// JSON text, checked without building anything from it. A text parseJson
// takes but that cannot (one starting with a byte order mark, or with a NUL
// byte after its value) is refused: parse it and write it out again.
bool isJsonText(QByteArrayView text);

} // namespace qb
