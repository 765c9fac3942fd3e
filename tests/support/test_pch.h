// Precompiled header shared by the tests of one folder.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtTest>
