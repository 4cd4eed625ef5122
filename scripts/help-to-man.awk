# Turns a program's --help text into a man page, so that the page never drifts from the help:
# the first line "NAME: what it does" is the NAME, the "Usage:" block the SYNOPSIS, text before
# the first "Word:" heading the DESCRIPTION, each heading's "  term   text" entries a section of
# tagged paragraphs, and text after the last of them NOTES.
#
#   PROGRAM --help | awk -v version=1.0.0 -v date=2026-01-01 -f scripts/help-to-man.awk

# Roff treats backslashes, leading dots and quotes as requests; hyphens print as minus signs.
function roff(s) {
  gsub(/\\/, "\\e", s)
  gsub(/-/, "\\-", s)
  sub(/^[.']/, "\\\\\\&&", s)
  return s
}
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

NR == 1 {
  name = $0; sub(/:.*/, "", name)
  what = $0; sub(/^[^:]*: */, "", what); sub(/\.$/, "", what)
  printf ".TH %s 1 \"%s\" \"%s %s\" \"User Commands\"\n", toupper(name), date, name, version
  printf ".SH NAME\n%s \\- %s\n", roff(name), roff(what)
  section = "DESCRIPTION"; started = 0
  next
}
/^Usage:$/ { print ".SH SYNOPSIS\n.nf"; mode = "usage"; next }
mode == "usage" && /^$/ { print ".fi"; mode = "" ; next }
mode == "usage" { line = $0; sub(/^  /, "", line); print roff(line); next }
/^[A-Z][A-Za-z ]*:$/ {
  heading = $0; sub(/:$/, "", heading); paragraph = 0
  printf ".SH %s\n", toupper(heading)
  mode = "entries"; next
}
/^$/ { if (mode == "text") paragraph = 1; next }
# An entry: a term after two spaces, then two or more spaces and its text; deeper lines go on.
mode == "entries" && /^  [^ ]/ && match($0, /^  [^ ].*[^ ]   */) {
  line = $0
  term = trim(substr(line, 1, RLENGTH))
  rest = trim(substr(line, RLENGTH + 1))
  if (rest == "") { term = trim(line) }
  printf ".TP\n.B %s\n", roff(term)
  if (rest != "") print roff(rest)
  next
}
mode == "entries" && /^   / { print roff(trim($0)); next }
{
  if (mode == "entries") { print ".SH NOTES"; mode = "text" }
  else if (mode == "" ) { if (!started) printf ".SH %s\n", section; mode = "text" }
  else if (paragraph) print ".PP"
  started = 1; paragraph = 0
  print roff(trim($0))
}
