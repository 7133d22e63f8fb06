// The controls of the main window as they are made: object names, captions,
// hints, initial texts, fonts and colours; the layout places and sizes them later.
#include "windows/MainWindowControls.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <iterator>

#include "display/BarChart.h"
#include "display/DisplayColors.h"
#include "display/TraceChart.h"
#include "printing/MonospacedFont.h"
#include "widgets/AccessibleNames.h"
#include "widgets/BoxColors.h"
#include "windows/ButtonPicture.h"
#include "windows/ReportView.h"

namespace kestrova {

namespace {

QFont FigureFont() {
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  return font;
}

QFrame* MakePanel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setAutoFillBackground(true);
  return panel;
}

QPushButton* MakeButton(const char* name, const QString& caption, const QString& hint,
                        QStyle::StandardPixmap picture, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  SetButtonPicture(button, picture);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

// The three test buttons: purple, bold, underlined captions and no picture.
QPushButton* MakeTestButton(const char* name, const QString& caption, const QString& hint,
                            QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setFocusPolicy(Qt::TabFocus);
  QFont font = button->font();
  font.setBold(true);
  font.setUnderline(true);
  button->setFont(font);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, colors::kPurple);
  button->setPalette(palette);
  return button;
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // A label's text keeps to the top left of its place, never centred in it.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

FigureControls MakeFigureRow(const char* panelName, const char* figureName,
                             const QString& initialText, const char* captionName,
                             const QString& caption, QWidget* parent) {
  FigureControls row;
  row.panel = MakePanel(panelName, parent);

  row.figure = new QLineEdit(initialText, row.panel);
  row.figure->setObjectName(QString::fromLatin1(figureName));
  row.figure->setReadOnly(true);
  row.figure->setFocusPolicy(Qt::NoFocus);
  row.figure->setAlignment(Qt::AlignCenter);
  row.figure->setFont(FigureFont());
  // The figures change several times a second. Without the style's rounded
  // frame (barely visible, black on black) the box is one filled rectangle
  // that covers its whole place, so a change repaints the box alone, not the
  // panel behind it, and no antialiased outline is drawn each time: the
  // frames were the larger part of the painting while polling.
  row.figure->setFrame(false);
  row.figure->setAttribute(Qt::WA_OpaquePaintEvent);

  row.caption = new QPlainTextEdit(caption, row.panel);
  row.caption->setObjectName(QString::fromLatin1(captionName));
  row.caption->setReadOnly(true);
  row.caption->setFocusPolicy(Qt::NoFocus);
  row.caption->setFont(FigureFont());
  row.caption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  row.caption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  row.caption->setLineWrapMode(QPlainTextEdit::NoWrap);
  row.caption->setTextInteractionFlags(Qt::NoTextInteraction);
  // A screen reader says the quantity, then the figure's text as its value.
  row.figure->setAccessibleName(NameFromCaption(caption));
  row.caption->setAccessibleName(NameFromCaption(caption));
  return row;
}

void BuildBottomBar(MainWindowControls& c, QWidget* client) {
  c.Panel1 = MakePanel("Panel1", client);
  c.BitBtn1 =
      MakeButton("BitBtn1", QStringLiteral("Связь"), QStringLiteral("соединение с прибором"),
                 QStyle::SP_BrowserReload, c.Panel1);
  c.Label1 = MakeLabel("Label1", QStringLiteral("   не подключен"), c.Panel1);
  c.Gauge1 = new QProgressBar(c.Panel1);
  c.Gauge1->setObjectName(QStringLiteral("Gauge1"));
  c.Gauge1->setRange(0, 100);
  c.Gauge1->setValue(0);
  c.Gauge1->setAlignment(Qt::AlignCenter);
  c.Gauge1->setFormat(QStringLiteral("%p%"));
  c.BitBtn3 = MakeButton("BitBtn3", QStringLiteral("Выход"), QStringLiteral("закрытие программы"),
                         QStyle::SP_DialogCloseButton, c.Panel1);
}

void BuildStatusBar(MainWindowControls& c, QWidget* client) {
  c.Panel2 = MakePanel("Panel2", client);
  c.Label2 = MakeLabel("Label2", QStringLiteral("Связь не установлена"), c.Panel2);
  c.BitBtn4 = MakeTestButton("BitBtn4", QStringLiteral("СВ.УСК."),
                             QStringLiteral("измерение на свободных ускорениях"), c.Panel2);
  c.BitBtn5 = MakeTestButton("BitBtn5", QStringLiteral("МАХ.ОБ."),
                             QStringLiteral("измерение на максимальных оборотах"), c.Panel2);
  c.BitBtn2 = MakeTestButton("BitBtn2", QStringLiteral("УСТ. 0"), QStringLiteral("установка нуля"),
                             c.Panel2);
}

void BuildTableView(MainWindowControls& c, QWidget* client) {
  c.Panel4 = MakePanel("Panel4", client);
  c.kRow = MakeFigureRow("Panel10", "Edit5", QStringLiteral("00,0"), "Memo7",
                         QStringLiteral("Коэфф.осл.\n    К ,  м-1"), c.Panel4);
  c.nRow = MakeFigureRow("Panel5", "Edit8", QStringLiteral("00,0"), "Memo3",
                         QStringLiteral(" Дымность\n    N ,   %"), c.Panel4);
  c.speedRow = MakeFigureRow("Panel6", "Edit1", QStringLiteral("0000"), "Memo2",
                             QStringLiteral("        F\n  об / мин"), c.Panel4);
  c.oilRow = MakeFigureRow("Panel7", "Edit2", QStringLiteral("000,0"), "Memo4",
                           QStringLiteral("  Т масла\n     град."), c.Panel4);
  c.chamberRow = MakeFigureRow("Panel8", "Edit3", QStringLiteral("00,0"), "Memo5",
                               QStringLiteral("Т кам"), c.Panel4);
  c.ambientRow = MakeFigureRow("Panel9", "Edit4", QStringLiteral("00,0"), "Memo6",
                               QStringLiteral("Т о.с."), c.Panel4);
  c.Chart4 = new BarChart(c.Panel4);

  // The colours before any settings: K fuchsia on black, N, speed and oil
  // yellow on black, their captions black on money green. The settings replace
  // these at the first showing; the two small figures keep white on black with
  // captions black on sky blue for good.
  SetBoxColors(c.kRow.figure, colors::kFuchsia, colors::kBlack);
  for (const FigureControls* row : {&c.nRow, &c.speedRow, &c.oilRow}) {
    SetBoxColors(row->figure, colors::kYellow, colors::kBlack);
  }
  for (const FigureControls* row : c.BigRows()) {
    SetBoxColors(row->caption, colors::kBlack, colors::kMoneyGreen);
  }
  for (const FigureControls* row : {&c.chamberRow, &c.ambientRow}) {
    SetBoxColors(row->figure, colors::kWhite, colors::kBlack);
    SetBoxColors(row->caption, colors::kBlack, colors::kSkyBlue);
  }
}

void BuildGraphView(MainWindowControls& c, QWidget* client) {
  c.Panel11 = MakePanel("Panel11", client);
  c.Chart3 = new TraceChart(c.Panel11);
  c.Panel12 = MakePanel("Panel12", c.Panel11);
  c.Label4 = MakeLabel("Label4", QStringLiteral("Нормы:"), c.Panel12);
  c.NormsField = new QLineEdit(c.Panel12);
  c.NormsField->setObjectName(QStringLiteral("NormsField"));
  c.NormsField->setAccessibleName(QStringLiteral("Строка норм"));
}

void BuildReportView(MainWindowControls& c, QWidget* client) {
  c.Memo1 = new ReportView(client);
  c.Memo1->setObjectName(QStringLiteral("Memo1"));
  c.Memo1->setAccessibleName(QStringLiteral("Отчет"));
  c.Memo1->setReadOnly(true);
  c.Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  c.Memo1->setFont(ReportViewFont());
}

void BuildSideBar(MainWindowControls& c, QWidget* client) {
  c.Panel3 = MakePanel("Panel3", client);
  c.Label3 = MakeLabel("Label3", QStringLiteral("ОТЧЕТ"), c.Panel3);
  c.BitBtn7 = MakeButton("BitBtn7", QStringLiteral("Сохранить"), QString(),
                         QStyle::SP_DialogSaveButton, c.Panel3);
  c.BitBtn6 = MakeButton("BitBtn6", QStringLiteral("Открыть"), QString(),
                         QStyle::SP_DialogOpenButton, c.Panel3);
  c.BitBtn8 = MakeButton("BitBtn8", QStringLiteral("Стереть"), QStringLiteral("все результаты"),
                         QStyle::SP_TrashIcon, c.Panel3);
  c.BitBtn9 = MakeButton("BitBtn9", QStringLiteral("Печать"), QString(),
                         QStyle::SP_FileDialogDetailedView, c.Panel3);
  c.BitBtn10 = MakeButton("BitBtn10", QStringLiteral("Оформить"), QString(),
                          QStyle::SP_FileDialogContentsView, c.Panel3);
  c.BitBtn11 = MakeButton("BitBtn11", QStringLiteral("Нормы"), QString(),
                          QStyle::SP_FileDialogListView, c.Panel3);
  c.BitBtn12 = MakeButton("BitBtn12", QStringLiteral("Опции"), QString(),
                          QStyle::SP_FileDialogInfoView, c.Panel3);
  c.ListBox1 = new QListWidget(c.Panel3);
  c.ListBox1->setObjectName(QStringLiteral("ListBox1"));
  c.ListBox1->setToolTip(QStringLiteral("вид окна"));
  c.ListBox1->setAccessibleName(QStringLiteral("Вид окна"));
  c.ListBox1->addItems(
      {QStringLiteral("Таблица"), QStringLiteral("График"), QStringLiteral("Отчет")});
  c.ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  c.ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Tab goes the way the window is read: the view on the left (the report or
// the norms line, where the view has one to type in), the side bar's
// commands from the top, the test commands, then the link and the exit.
void SetTabOrder(const MainWindowControls& c) {
  QWidget* const order[] = {c.Memo1,    c.BitBtn7,  c.BitBtn6,  c.BitBtn8,  c.BitBtn9,
                            c.BitBtn10, c.BitBtn11, c.BitBtn12, c.ListBox1, c.NormsField,
                            c.BitBtn4,  c.BitBtn5,  c.BitBtn2,  c.BitBtn1,  c.BitBtn3};
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

MainWindowControls BuildMainWindowControls(QWidget* client) {
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setBold(true);
  windowFont.setPixelSize(13);
  client->setFont(windowFont);

  MainWindowControls c{};
  BuildBottomBar(c, client);
  BuildStatusBar(c, client);
  BuildTableView(c, client);
  BuildGraphView(c, client);
  BuildReportView(c, client);
  BuildSideBar(c, client);
  SetTabOrder(c);
  return c;
}

}  // namespace kestrova
