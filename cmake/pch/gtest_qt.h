// Precompiled for the test programs on Qt Widgets. QtTest stays out: its
// headers depend on which Qt modules a program links.
#pragma once
#include "qt.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
