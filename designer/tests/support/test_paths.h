// The temporary folder of the running test process (made by designer_test_main.cpp).
#pragma once

#include <cstdlib>
#include <string>

#include <QString>

inline QString testRoot() { return QString::fromLocal8Bit(std::getenv("RPT_TEST_ROOT")); }
inline std::string testRootStd() { return std::getenv("RPT_TEST_ROOT"); }
