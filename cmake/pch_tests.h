// Headers nearly every test includes, over the view header: GoogleTest and
// Qt's test library cost seconds to parse in every test's compile.
#pragma once
#include "pch_widgets.h"
#ifdef __cplusplus
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#endif
