// Precompiled for the test programs without Qt.
#pragma once
#include "std.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
