// Every window through the interface a screen reader uses: each widget that
// takes the keyboard's focus has a name, and Tab walks the fields in the
// order they are read.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "support/RunEventLoop.h"
#include "windows/MainWindowFixture.h"
#include "windows/ProgramDialogs.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// Shown on the window's own terms: the widgets a page of a tab widget hides
// count as shown, since the page is a Ctrl+Tab away.
bool ShownIn(const QWidget& widget, const QWidget& window) {
  for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
    const bool page = qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
    if (w->isHidden() && !page) return false;
  }
  return true;
}

// A widget that hands its focus on (a date edit to its line) is named by
// the one it hands it to, and only that one counts.
bool TakesFocus(const QWidget& widget, const QWidget& window) {
  return widget.focusPolicy() != Qt::NoFocus && widget.focusProxy() == nullptr &&
         widget.isEnabledTo(&window) && ShownIn(widget, window);
}

QString Describe(const QWidget& widget) {
  const QString name =
      widget.objectName().isEmpty()
          ? QStringLiteral("(%1 in %2)")
                .arg(QLatin1String(widget.metaObject()->className()),
                     widget.parentWidget() ? widget.parentWidget()->objectName() : QString())
          : widget.objectName();
  return name;
}

// What a screen reader calls the widget; for a widget that another hands
// its focus to, the other's name counts too.
QString SpokenName(QWidget& widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
  QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
  if (name.isEmpty() && widget.parentWidget() && widget.parentWidget()->focusProxy() == &widget) {
    return SpokenName(*widget.parentWidget());
  }
  return name;
}

QStringList FocusableWithoutName(QWidget& window) {
  QStringList missing;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (TakesFocus(*widget, window) && SpokenName(*widget).isEmpty()) {
      missing << Describe(*widget);
    }
  }
  return missing;
}

bool InsideAnotherTakingFocus(const QWidget& widget, const QWidget& window);

// The widgets Tab reaches, in the order it reaches them.
QStringList TabChain(QWidget& window) {
  QStringList chain;
  QWidget* widget = &window;
  for (;;) {
    widget = widget->nextInFocusChain();
    if (widget == &window || !window.isAncestorOf(widget)) break;
    if ((widget->focusPolicy() & Qt::TabFocus) && TakesFocus(*widget, window) &&
        !InsideAnotherTakingFocus(*widget, window)) {
      chain << Describe(*widget);
    }
  }
  return chain;
}

bool InsideAnotherTakingFocus(const QWidget& widget, const QWidget& window) {
  for (const QWidget* w = widget.parentWidget(); w && w != &window; w = w->parentWidget()) {
    if (TakesFocus(*w, window)) return true;
  }
  return false;
}

// Where a widget is read: a widget on a page of a tab widget is read with
// its page, the pages one after the other where the tab widget stands.
struct Placed {
  QString name;
  QRect rect;  // in the window's coordinates
};

// Top to bottom; widgets whose tops are within half a height of each other
// are one row, read left to right. A tall widget (a report beside a column
// of buttons) is read where it begins.
void SortIntoRows(std::vector<Placed>& items) {
  std::sort(items.begin(), items.end(),
            [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
  for (size_t first = 0; first < items.size();) {
    size_t end = first + 1;
    while (end < items.size() &&
           items[end].rect.top() - items[first].rect.top() <
               std::min(items[first].rect.height(), items[end].rect.height()) / 2) {
      ++end;
    }
    std::sort(items.begin() + first, items.begin() + end,
              [](const Placed& a, const Placed& b) { return a.rect.x() < b.rect.x(); });
    first = end;
  }
}

QStringList ReadingOrder(QWidget& window) {
  std::vector<Placed> outside;
  std::map<int, std::vector<Placed>> pages;
  QRect pagesPlace;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!(widget->focusPolicy() & Qt::TabFocus) || !TakesFocus(*widget, window) ||
        InsideAnotherTakingFocus(*widget, window)) {
      continue;
    }
    Placed placed{Describe(*widget), QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())};
    const QStackedWidget* stack = nullptr;
    int page = -1;
    for (QWidget* w = widget; w && w != &window; w = w->parentWidget()) {
      if (auto* s = qobject_cast<QStackedWidget*>(w->parentWidget())) {
        stack = s;
        page = s->indexOf(w);
      }
    }
    if (!stack) {
      outside.push_back(placed);
      continue;
    }
    pagesPlace = QRect(stack->mapTo(&window, QPoint(0, 0)), stack->size());
    pages[page].push_back(placed);
  }
  std::vector<Placed> rows = outside;
  if (!pages.empty()) rows.push_back({QStringLiteral("pages"), pagesPlace});
  SortIntoRows(rows);
  QStringList order;
  for (const Placed& item : rows) {
    if (item.name != QLatin1String("pages")) {
      order << item.name;
      continue;
    }
    for (auto& [page, widgets] : pages) {
      SortIntoRows(widgets);
      for (const Placed& widget : widgets) order << widget.name;
    }
  }
  return order;
}

class AccessibilityTest : public test::MainWindowTest {
 protected:
  // Each window as the program makes it, each with a name for the trace.
  using Check = std::function<void(QWidget& window)>;
  void ForEachWindow(const Check& each) {
    // Each window is put away after its check, so that the next one is the
    // active window.
    const auto check = [&](QWidget& window) {
      each(window);
      window.hide();
    };
    TForm1& main = StartWindow();
    for (int view = 0; view < 3; ++view) {
      ShowView(view);
      SCOPED_TRACE(view);
      each(main);
    }
    {
      // Two notices standing: the notice line's button takes the focus last.
      SCOPED_TRACE("notices");
      emit main.TestArchive().UpgradeNeeded(true);
      emit main.TestArchive().AvailabilityChanged(false);
      // The status bar, made for the first notice, shows a turn of the event
      // loop later.
      ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* button = main.findChild<QWidget*>(QStringLiteral("NoticesButton"));
        return button && button->isVisible();
      }));
      each(main);
    }
    main.hide();
    for (QWidget* window : dialogs_.Windows()) check(*window);
  }

  test::ProgramDialogs dialogs_{folder_};
};

TEST_F(AccessibilityTest, EveryWidgetThatTakesTheFocusHasAName) {
  ForEachWindow([](QWidget& window) {
    test::ShowLaidOut(window);
    EXPECT_EQ(FocusableWithoutName(window), QStringList()) << window.objectName().toStdString();
  });
}

// Top to bottom, left to right; the header dialog keeps its own order, which
// leads with the vehicle's fields the operator fills for every test.
TEST_F(AccessibilityTest, TabFollowsTheOrderTheFieldsAreRead) {
  const QStringList headerOrder = {"Edit1",    "Edit9",   "Edit6",   "Edit2",   "Edit7",
                                   "ListBox1", "Button2", "Button1", "Button3", "BitBtn9"};
  ForEachWindow([&](QWidget& window) {
    test::ShowLaidOut(window);
    const QStringList expected =
        window.objectName() == QLatin1String("Form2") ? headerOrder : ReadingOrder(window);
    // Tab goes round: where it starts is the window's first focus, so the
    // round is compared from the first field read.
    QStringList chain = TabChain(window);
    const int first = expected.isEmpty() ? 0 : std::max<int>(0, chain.indexOf(expected.first()));
    chain = chain.mid(first) + chain.mid(0, first);
    EXPECT_EQ(chain, expected) << window.objectName().toStdString();
  });
}

// Brings the page of a tab widget that holds the widget to the front.
void ShowPageOf(QWidget& widget) {
  for (QWidget* w = &widget; w; w = w->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                 : nullptr)) {
      tabs->setCurrentWidget(w);
    }
  }
}

// The mnemonic letter of a label's caption, or nothing.
QChar Mnemonic(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
    ++i;
  }
  return {};
}

// Every label leads to a field; one with a mnemonic takes the keyboard there
// with Alt and its letter, and no two labels of a window share a letter.
TEST_F(AccessibilityTest, LabelsLeadTheKeyboardToTheirFields) {
  int mnemonics = 0;
  ForEachWindow([&](QWidget& window) {
    test::ShowLaidOut(window);
    // The offscreen platform leaves the focus with a window hidden before.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList letters;
    for (QLabel* label : window.findChildren<QLabel*>()) {
      const QChar letter = Mnemonic(label->text());
      if (letter.isNull() || !label->buddy() || !TakesFocus(*label->buddy(), window)) continue;
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_FALSE(letters.contains(letter)) << window.objectName().toStdString();
      letters << letter;
      ShowPageOf(*label);
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
      // Sent with its text: QTest makes the text of Latin keys alone.
      QTest::sendKeyEvent(QTest::Click, &window, Qt::Key(letter.toUpper().unicode()),
                          QString(letter), Qt::AltModifier);
      EXPECT_EQ(QApplication::focusWidget(), label->buddy());
      ++mnemonics;
    }
  });
  EXPECT_GT(mnemonics, 0);
}

// The big figures say what they measure, and their value is the figure shown.
TEST_F(AccessibilityTest, FiguresSayTheirQuantityAndValue) {
  TForm1& window = StartWindow();
  const std::pair<const char*, const char16_t*> figures[] = {
      {"Edit5", u"Коэфф.осл. К, м-1"}, {"Edit8", u"Дымность N, %"}, {"Edit1", u"F об / мин"},
      {"Edit2", u"Т масла град."},     {"Edit3", u"Т кам"},         {"Edit4", u"Т о.с."},
  };
  for (const auto& [name, quantity] : figures) {
    SCOPED_TRACE(name);
    auto* figure = window.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(figure, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(figure);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(quantity));
    EXPECT_EQ(accessible->text(QAccessible::Value), figure->text());
  }
}

}  // namespace
}  // namespace kestrova
