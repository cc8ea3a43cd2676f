// Shared frame of the file-service fault tables: each case arranges real files in a fresh
// temporary folder, runs one operation and states what the whole folder must hold afterwards,
// byte for byte, so that a lost file, a half-written one or a forgotten temporary shows.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <map>
#include <string>

#include "platform/files/posix/fault_injection.h"
#include "support/temp_tree.h"

namespace files_test {

using Snapshot = std::map<QString, QString>;

inline QString Describe(const QString& path) {
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (lstat(native.constData(), &st) != 0) {
        return "missing";
    }
    const QString mode = QString::number(st.st_mode & 07777, 8);
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length = readlink(native.constData(), target, sizeof target);
        return "link " + QString::fromLocal8Bit(target, length < 0 ? 0 : int(length));
    }
    if (S_ISDIR(st.st_mode)) {
        return "dir " + mode;
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return "file " + mode + " " + QString::fromLatin1(file.readAll().toHex());
}

// Every entry below `root`, hidden ones included, links described rather than followed.
inline Snapshot Take(const QString& root) {
    Snapshot snapshot;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        snapshot[path.mid(root.size())] = Describe(path);
    }
    return snapshot;
}

// Runs `work` in a child process whose files may not grow past `limit` bytes: the disk that
// fills up, felt even by root.
inline bool WithFileSizeLimit(rlim_t limit, const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline QByteArray Bytes(int size, char seed) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = static_cast<char>(seed + i * 7);
    }
    return data;
}

inline void Link(const QString& target, const QString& link) {
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
}

inline void MakeReadOnly(const QString& path) {
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
}

struct FaultCase {
    const char* name;
    std::function<void(testing_support::TempTree&)> arrange;
    std::function<bool(testing_support::TempTree&)> act;
    bool expected;
    // Turns the snapshot taken before the operation into the one expected after it.
    std::function<void(Snapshot&)> change;
};

inline void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultTable : public testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { platform::fault_injection::ClearFaults(); }

    void Run() {
        const FaultCase& c = GetParam();
        c.arrange(tree_);
        Snapshot expected = Take(tree_.Root());
        EXPECT_EQ(c.act(tree_), c.expected);
        if (c.change) {
            c.change(expected);
        }
        EXPECT_EQ(Take(tree_.Root()), expected);
    }

    testing_support::TempTree tree_;
};

inline std::string CaseName(const testing::TestParamInfo<FaultCase>& info) {
    return info.param.name;
}

// Entries of `snapshot` under `from` copied under `to`, as a complete copy would leave them.
inline void CopyBranch(Snapshot& snapshot, const QString& from, const QString& to) {
    Snapshot added;
    for (const auto& [path, description] : snapshot) {
        if (path == from || path.startsWith(from + "/")) {
            added[to + path.mid(from.size())] = description;
        }
    }
    for (const auto& [path, description] : added) {
        snapshot[path] = description;
    }
}

inline void RemoveBranch(Snapshot& snapshot, const QString& from) {
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        it = it->first == from || it->first.startsWith(from + "/") ? snapshot.erase(it) : ++it;
    }
}

}  // namespace files_test
