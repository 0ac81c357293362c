// Defines one integer, set to 0, with external linkage.
int unused_support_placeholder = 0;
