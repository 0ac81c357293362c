/* The floor of a full-screen program's start: a bare ncursesw program that draws one 80 x 25
 * screen (a title, 23 lines of text, a key line) and waits for a key. The benchmarks measure
 * DARO's start beside this one. */
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  attron(A_REVERSE);
  mvaddstr(0, 0, "                    A bare ncursesw program: one screen                        ");
  attroff(A_REVERSE);
  for (int row = 1; row < LINES - 1; ++row) {
    mvprintw(row, 2, "line %2d of the screen, text to fill it as a menu fills a screen", row);
  }
  mvaddstr(LINES - 1, 0, "Press a key to end");
  refresh();
  getch();
  endwin();
  return 0;
}
