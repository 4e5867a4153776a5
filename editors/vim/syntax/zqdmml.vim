" Vim syntax file for the MML of zqdc: line 1 the title, line 2 timer B,
" then part lines (a part letter in column 1), lines for every part (any
" other command first) and comment lines (anything else first).
if exists('b:current_syntax')
  finish
endif

syntax match zqdTitle /\%1l.*/
syntax match zqdTimerB /\%2l.*/
syntax match zqdComment /\%>2l^[^A-J\[\]*Vcdefgabr&lo@#pt><v!L].*$/
syntax match zqdPartLetter /\%>2l^[A-J]/ nextgroup=zqdColumnTwo
" the character in column 2 is never compiled
syntax match zqdColumnTwo /[\[\]*Vcdefgabr&lo@#pt><v!L]/ contained
syntax match zqdNote /\%>2l\%(^\|[^A-Z]\)\@<=[a-g][+-]\?/ nextgroup=zqdLength
syntax match zqdNote /\%>2l[r&]/ nextgroup=zqdLength
syntax match zqdLength /%\d\{1,3}\|1\.\?2\?\%(6\.\?\)\?\|2\.\?\|32\?\|4\.\?\|6\|8\.\?/ contained
syntax match zqdCommand /\%>2l[tlo@#vp!*V\[\]L<>]-\?/ nextgroup=zqdNumber
syntax match zqdNumber /%\?[0-9.]\+/ contained

highlight default link zqdTitle String
highlight default link zqdTimerB Number
highlight default link zqdComment Comment
highlight default link zqdPartLetter Label
highlight default link zqdColumnTwo Comment
highlight default link zqdNote Identifier
highlight default link zqdLength Number
highlight default link zqdCommand Keyword
highlight default link zqdNumber Number

let b:current_syntax = 'zqdmml'
