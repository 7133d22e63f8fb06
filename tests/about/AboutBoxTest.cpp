// TAboutBox: its fixed face (size, caption, font, texts, pictures) and its
// four events, with the desktop and the message boxes answered by recorders.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "about/About4.h"
#include "about/DocumentOpener.h"
#include "support/Recorders.h"

namespace kestrova::abouttest {
namespace {

// Drives a real about box by mouse clicks, while recorders stand in for the desktop and the
// message boxes. SetUp builds the chain from the inside out: a temporary folder, the document
// opener on it, then the box as a child of the main window. Both recorders watch the box, so each
// recorded call also tells whether the box was still visible, which is how the tests prove the
// order of closing and opening. The parameterised suites derive from this fixture and repeat one
// test body for each button or picture.
class AboutBoxFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    documents_ =
        std::make_unique<DocumentOpener>(folder_.path() + QLatin1Char('/'), shell_, messages_);
    box_ = new TAboutBox(*documents_, &mainWindow_);  // owned by the main window
    shell_.watched = box_;
    messages_.watched = box_;
  }

  void WriteProductDocument() {
    QFile file(folder_.filePath(QStringLiteral("produkt.txt")));
    // Opening for writing creates the file, and it stays empty: these tests only need it to exist.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  template <typename T>
  T* Child(const char* name) {
    T* child = box_->findChild<T*>(QLatin1String(name));
    // An ASSERT cannot be used in a function that returns a value, so a missing child is reported
    // here by its name.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Members are destroyed from the last to the first: the main window goes before the opener and
  // deletes the box with it, and the recorders and the folder outlast both.
  QTemporaryDir folder_;
  RecordingShell shell_;
  RecordingMessageBoxes messages_;
  std::unique_ptr<DocumentOpener> documents_;
  QWidget mainWindow_;
  TAboutBox* box_ = nullptr;
};

TEST_F(AboutBoxFixture, HasTheFixedFaceOfTheDesign) {
  EXPECT_EQ(box_->windowTitle(), QStringLiteral("About"));
  // Equal minimum and maximum sizes mean that the box cannot be resized.
  EXPECT_EQ(box_->minimumSize(), QSize(598, 298));
  EXPECT_EQ(box_->maximumSize(), QSize(598, 298));
  EXPECT_EQ(box_->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(box_->font().pixelSize(), 14);
  EXPECT_TRUE(box_->font().bold());

  QStringList texts;
  // Gathers the texts of all labels, so the check below does not depend on which label holds which
  // text.
  for (const QLabel* label : box_->findChildren<QLabel*>()) texts << label->text();
  for (const char16_t* expected :
       {u"Product Name :", u"Version :", u"КЕСТРОВА", u"1.00.0002", u"Copyright :"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf16(expected)))
        << QString::fromUtf16(expected).toStdString();
  }
  // Six supplier lines, all of them made-up addresses and numbers.
  for (const char* line :
       {"WebLine1", "WebLine2", "PhoneFaxLine", "PhoneLine", "MailLine1", "MailLine2"}) {
    const QString text = Child<QLabel>(line)->text();
    EXPECT_TRUE(text.contains(QStringLiteral("example.com")) ||
                text.contains(QStringLiteral("+7 (000) 000-00-0")))
        << text.toStdString();
  }

  auto* ok = Child<QPushButton>("OKButton");
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(Child<QPushButton>("CancelButton")->text(), QStringLiteral("Отмена"));
  auto* product = Child<QPushButton>("ProductButton");
  EXPECT_EQ(product->text(), QStringLiteral("о продукции"));
  EXPECT_FALSE(product->icon().isNull());
  EXPECT_EQ(product->layoutDirection(), Qt::RightToLeft);  // the picture right of the caption
}

TEST_F(AboutBoxFixture, PicturesAreShownStretched) {
  auto* instrument = Child<QLabel>("InstrumentImage");
  // The label is smaller than its 375 by 240 picture. Scaled contents fit the whole picture into
  // it when painting, while pixmap() keeps its original size.
  EXPECT_EQ(instrument->size(), QSize(241, 185));
  EXPECT_TRUE(instrument->hasScaledContents());
  EXPECT_EQ(instrument->pixmap().size(), QSize(375, 240));
  auto* icon = Child<QLabel>("ProgramIcon");
  EXPECT_EQ(icon->size(), QSize(41, 33));
  EXPECT_TRUE(icon->hasScaledContents());
  EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
}

TEST_F(AboutBoxFixture, StandsInTheMiddleOfTheScreen) {
  box_->show();
  // Measured with the window frame, and against the whole screen rather than the area a taskbar
  // leaves free.
  EXPECT_EQ(box_->frameGeometry().center(), box_->screen()->geometry().center());
}

struct CloseCase {
  const char* name;
  const char* button;
  QDialog::DialogCode result;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// bytes.
void PrintTo(const CloseCase& testCase, std::ostream* out) { *out << testCase.name; }

class AboutBoxCloses : public AboutBoxFixture, public testing::WithParamInterface<CloseCase> {};

TEST_P(AboutBoxCloses, ByItsButtonsWithoutOpeningAnything) {
  box_->show();
  QTest::mouseClick(Child<QPushButton>(GetParam().button), Qt::LeftButton);
  EXPECT_FALSE(box_->isVisible());
  // Both buttons hide the box, so only the result code tells OK from Cancel.
  EXPECT_EQ(box_->result(), GetParam().result);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(messages_.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, AboutBoxCloses,
                         testing::Values(CloseCase{"Ok", "OKButton", QDialog::Accepted},
                                         CloseCase{"Cancel", "CancelButton", QDialog::Rejected}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                           // Becomes the end of the test's name, so each case needs its own name,
                           // made of letters, digits and underscores.
                           return info.param.name;
                         });

// "о продукции" and a click on the picture do the same: close, then open.
struct ProductCase {
  const char* name;
  const char* widget;
  // Whether produkt.txt is created before the click. Each widget is tried with and without it.
  bool documentPresent;
};
void PrintTo(const ProductCase& testCase, std::ostream* out) { *out << testCase.name; }

class AboutBoxProduct : public AboutBoxFixture, public testing::WithParamInterface<ProductCase> {};

TEST_P(AboutBoxProduct, ClosesFirstThenOpensTheProductDocument) {
  if (GetParam().documentPresent) WriteProductDocument();
  box_->show();
  // Looked up as a plain QWidget, since the cases name both a button and a label.
  QTest::mouseClick(Child<QWidget>(GetParam().widget), Qt::LeftButton);

  EXPECT_FALSE(box_->isVisible());
  const QString fullName = folder_.path() + QStringLiteral("/produkt.txt");
  if (GetParam().documentPresent) {
    // Comparing whole vectors also proves that the document was opened exactly once.
    EXPECT_EQ(shell_.opened, std::vector<QString>{fullName});
    // False means that the box was already hidden when the desktop was asked to open the file.
    EXPECT_EQ(shell_.watchedWidgetVisible, std::vector<bool>{false});
    EXPECT_TRUE(messages_.asked.empty());
  } else {
    EXPECT_TRUE(shell_.opened.empty());
    // An ASSERT, because the lines below index the first message.
    ASSERT_EQ(messages_.asked.size(), 1u);
    EXPECT_EQ(messages_.asked[0].text, QStringLiteral("Файл не найден :") + fullName);
    EXPECT_FALSE(messages_.asked[0].watchedWidgetVisible);
    EXPECT_EQ(messages_.asked[0].parent, &mainWindow_);  // over the main window
  }
}

INSTANTIATE_TEST_SUITE_P(Triggers, AboutBoxProduct,
                         testing::Values(ProductCase{"ButtonPresent", "ProductButton", true},
                                         ProductCase{"ButtonMissing", "ProductButton", false},
                                         ProductCase{"PicturePresent", "InstrumentImage", true},
                                         ProductCase{"PictureMissing", "InstrumentImage", false}),
                         [](const testing::TestParamInfo<ProductCase>& info) {
                           return info.param.name;
                         });

TEST_F(AboutBoxFixture, ARightClickOnThePictureDoesNothing) {
  box_->show();
  // Differs from the picture cases above only in the mouse button: the box must stay open and
  // nothing may be opened or reported.
  QTest::mouseClick(Child<QLabel>("InstrumentImage"), Qt::RightButton);
  EXPECT_TRUE(box_->isVisible());
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(messages_.asked.empty());
}

}  // namespace
}  // namespace kestrova::abouttest
