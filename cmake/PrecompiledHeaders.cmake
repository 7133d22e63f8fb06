# The headers worth precompiling: reading Qt's widget and chart headers and
# GoogleTest's takes most of the time of compiling one of our files. The
# targets with the most files precompile a list of their own (kestrova_documents,
# kestrova_windows, windows_tests); test_support_files precompiles the one that
# the test programs on QtCore reuse (target_precompile_headers REUSE_FROM, for
# targets built with the same flags). Making a precompiled header costs about
# as much as compiling one file that uses it, and saves about half of every
# such file: targets with a few files go without.
#
# A precompiled header is included before every file, so it would let a file
# that forgets an include of its own compile; the sanitizers preset builds
# without them (CMAKE_DISABLE_PRECOMPILE_HEADERS) and so catches that in
# `make test`.
set(KESTROVA_PCH_QT_CORE <QString> <QStringList> <QByteArray> <QFile> <QDir> <QDateTime>)
set(KESTROVA_PCH_QT_WIDGETS ${KESTROVA_PCH_QT_CORE}
    <QWidget> <QMainWindow> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QPlainTextEdit>
    <QListWidget> <QChart> <QValueAxis> <QLineSeries>)
set(KESTROVA_PCH_TEST_QT_CORE <gtest/gtest.h> ${KESTROVA_PCH_QT_CORE})
set(KESTROVA_PCH_TEST_QT_WIDGETS <gtest/gtest.h> <QTest> ${KESTROVA_PCH_QT_WIDGETS})
