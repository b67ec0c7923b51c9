// Headers nearly every view file includes; compiled once per target.
#pragma once
#include "pch_core.h"
#ifdef __cplusplus
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>
#include <QtWidgets>
#endif
