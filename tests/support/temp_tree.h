// A small real folder tree in a fresh temporary directory, removed afterwards.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/qstring_printer.h"

namespace testing_support {

class TempTree {
public:
    TempTree();
    // The root, ending with the separator.
    QString Root() const;
    // Path of `relative` under the root; a trailing "/" is kept.
    QString Path(const QString& relative) const;
    // Creates the file (and its folders) with `content`; returns its path.
    QString CreateFile(const QString& relative, const QByteArray& content = "x");
    // Creates the folder and its parents; returns its path with the trailing separator.
    QString CreateDir(const QString& relative);
    QByteArray Read(const QString& relative) const;
    bool Exists(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

}  // namespace testing_support
