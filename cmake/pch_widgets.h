// Headers nearly every view file includes; compiled once for the whole tree.
// Keep it lean: every target reuses this one precompiled header, and a large
// one costs time on every compile.
#pragma once
#include "pch_core.h"
#ifdef __cplusplus
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#endif
