// The controls of the main window as they are made: object names, captions,
// hints, initial texts, fonts and colours; the layout places and sizes them later.
#pragma once

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kestrova {

class BarChart;
class TraceChart;

// A figure box with its caption box on its own panel.
struct FigureControls {
  QFrame* panel;
  QLineEdit* figure;
  QPlainTextEdit* caption;
};

struct MainWindowControls {
  // Bottom bar.
  QFrame* Panel1;
  QPushButton* BitBtn1;  // Связь
  QLabel* Label1;
  QProgressBar* Gauge1;
  QPushButton* BitBtn3;  // Выход

  // Status bar.
  QFrame* Panel2;
  QLabel* Label2;
  QPushButton* BitBtn4;  // СВ.УСК.
  QPushButton* BitBtn5;  // МАХ.ОБ.
  QPushButton* BitBtn2;  // УСТ. 0

  // Table view.
  QFrame* Panel4;
  FigureControls kRow;        // Panel10, Edit5, Memo7
  FigureControls nRow;        // Panel5, Edit8, Memo3
  FigureControls speedRow;    // Panel6, Edit1, Memo2
  FigureControls oilRow;      // Panel7, Edit2, Memo4
  FigureControls chamberRow;  // Panel8, Edit3, Memo5
  FigureControls ambientRow;  // Panel9, Edit4, Memo6
  BarChart* Chart4;

  // Graph view.
  QFrame* Panel11;
  TraceChart* Chart3;
  QFrame* Panel12;
  QLabel* Label4;
  QLineEdit* NormsField;  // Edit6 in the numbering of the figure edits above

  // Report view.
  QPlainTextEdit* Memo1;

  // Side bar.
  QFrame* Panel3;
  QLabel* Label3;
  QPushButton* BitBtn7;   // Сохранить
  QPushButton* BitBtn6;   // Открыть
  QPushButton* BitBtn8;   // Стереть
  QPushButton* BitBtn9;   // Печать
  QPushButton* BitBtn10;  // Оформить
  QPushButton* BitBtn11;  // Нормы
  QPushButton* BitBtn12;  // Опции
  QListWidget* ListBox1;

  // The four big figure rows in their order from the top.
  std::array<const FigureControls*, 4> BigRows() const {
    return {&kRow, &nRow, &speedRow, &oilRow};
  }
  // The side-bar buttons in their order from the top.
  std::array<QPushButton*, 7> SideButtons() const {
    return {BitBtn7, BitBtn6, BitBtn8, BitBtn9, BitBtn10, BitBtn11, BitBtn12};
  }
};

// The view list's items.
inline constexpr int kTableView = 0;
inline constexpr int kGraphView = 1;
inline constexpr int kReportView = 2;

// Builds every control as a child of client, the main window's client area.
MainWindowControls BuildMainWindowControls(QWidget* client);

}  // namespace kestrova
