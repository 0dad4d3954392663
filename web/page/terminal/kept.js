// How much of a long dialogue the page keeps: the terminal's lines to scroll
// back over (enough for any of the programs' dialogues, few enough that a
// program writing for hours costs no more), and the screen readers' log's
// lines (what a reader may want to read back; the terminal holds the rest).
export const scrollback = 2000;
export const logLength = 200;
