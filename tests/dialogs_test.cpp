// The real dialogs on the offscreen platform, driven the way a user drives them: typing into
// their fields and pressing their keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "support/temp_tree.h"

namespace {

constexpr int kStepTimeoutMs = 10000;
constexpr int kPollMs = 10;
constexpr char kTitle[] = "Sélectionnez le profil de sauvegarde";

template <typename Widget>
Widget* Shown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(widget); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

// Steps run one after the other while a dialog's own loop runs: each waits until its
// condition holds, then acts through a posted call, so that an action which opens a nested
// dialog does not hold up the steps after it. A step that waits too long fails the test and
// closes every dialog, so that the loops end.
class UserScript {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit UserScript(std::vector<Step> steps)
        : steps_(std::move(steps)), deadline_(kStepTimeoutMs) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(kPollMs);
    }
    bool Finished() const { return next_ == steps_.size(); }

private:
    void Poll() {
        if (Finished() || acting_) {
            return;
        }
        if (deadline_.hasExpired()) {
            ADD_FAILURE() << "step " << next_ << " never became possible";
            timer_.stop();
            while (QDialog* dialog = Shown<QDialog>()) {
                dialog->reject();
            }
            return;
        }
        if (!steps_[next_].ready()) {
            return;
        }
        acting_ = true;
        QTimer::singleShot(0, [this] {
            const std::size_t step = next_++;
            deadline_ = QDeadlineTimer(kStepTimeoutMs);
            acting_ = false;
            steps_[step].act();
        });
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool acting_ = false;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

// Types `text` into the file dialog's name field and presses Enter there.
void TypeFileNameAndAccept(const std::string& text) {
    QFileDialog* dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromStdString(text));
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(ProfileChooserDialog, RefusesANameWhoseFolderDoesNotExistAndStaysOpen) {
    testing_support::TempTree tree;
    const std::string profiles = tree.CreateDir("Quenlid");
    const std::string inMissingFolder = tree.Path("Absent/profil.ini");
    const std::string missingFile = tree.Path("Quenlid/nouveau.ini");
    std::string refusal;
    bool openAfterRefusal = false;
    UserScript script({
        {[] { return Shown<QFileDialog>() != nullptr; },
         [&] { TypeFileNameAndAccept(inMissingFolder); }},
        {[] { return Shown<QMessageBox>() != nullptr; },
         [&] {
             QMessageBox* box = Shown<QMessageBox>();
             refusal = (box->windowTitle() + "|" + box->text()).toStdString();
             box->accept();
         }},
        {[] { return Shown<QMessageBox>() == nullptr; },
         [&] {
             openAfterRefusal = Shown<QFileDialog>() != nullptr;
             if (openAfterRefusal) {
                 TypeFileNameAndAccept(missingFile);
             }
         }},
    });
    const std::string chosen = platform::ChooseFileToOpen(kTitle, profiles, "*.ini");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(refusal, std::string(kTitle) + "|" + inMissingFolder +
                           "\nCe dossier n'existe pas.\nVérifiez le chemin d'accès.");
    EXPECT_TRUE(openAfterRefusal);
    // A missing file in an existing folder is the caller's to judge (start-up reports it).
    EXPECT_EQ(chosen, missingFile);
    EXPECT_EQ(Shown<QFileDialog>(), nullptr);
}

TEST(ProfileChooserDialog, CancellingGivesTheEmptyText) {
    testing_support::TempTree tree;
    UserScript script(
        {{[] { return Shown<QFileDialog>() != nullptr; }, [] { Shown<QFileDialog>()->reject(); }}});
    EXPECT_EQ(platform::ChooseFileToOpen(kTitle, tree.Root(), "*.ini"), "");
    EXPECT_TRUE(script.Finished());
}

}  // namespace
