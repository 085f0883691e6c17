// Precompiled for the Qt libraries and the console: the standard library
// and the Qt Widgets headers that most of their sources reach.
#pragma once
#include "std.h"
#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QByteArray>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTableView>
#include <QWidget>
