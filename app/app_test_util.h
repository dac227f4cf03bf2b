#pragma once

#include "app/application.h"

#include <QApplication>
#include <QTest>
#include <QTranslator>

// The main() of a window test: the application set up as the program sets itself up, offscreen
// unless a platform is chosen, then the test object's slots.
template <class Test>
int RunAppTest(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTranslator translator;
    SetUpApplication(app, translator);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
