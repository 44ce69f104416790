// Precompiled for the test executables: the form headers and GoogleTest.
#include "StationGuiPch.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
