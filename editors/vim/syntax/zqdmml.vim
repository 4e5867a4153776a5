" Vim syntax file for the MML of zqdc, written by zqdc_grammars from the
" vocabulary of commands (include/zqd/vocabulary.hpp): change
" editors/generate_grammars.cpp and build the grammars target.
"
" Line 1 is the title and line 2 timer B; after them a part letter in
" column 1 gives the line to its part, any other command to every part,
" and anything else makes it a comment. Of items that start at the same
" character, the one defined last wins.
if exists('b:current_syntax')
  finish
endif

" what follows a Ctrl-Z is never read, however far above it lies
syntax sync fromstart

" what no command takes, part letters past column 1 too
syntax match zqdPassedOver /[^\x00\t\x0a\r\x1a !#&*<>@LV[\]a-gloprtv]\+/

" each command with what it reads after it
syntax match zqdCommand /[<>L[]/
syntax match zqdCommand /\v[\]]%([0-9]{0,3})?/ contains=zqdArgNumber
syntax match zqdCommand /\v[*Vop]%([^\x00\x0a\r\x1a])?/ contains=zqdArgNumber
syntax match zqdNote /\v[a-g]%([+\-]?%(\%[0-9]{0,3}|1\.?2?%(6\.?)?|2\.?|32?|4\.?|6|8\.?)?)?/ contains=zqdArgLength
syntax match zqdNote /\v[&r]%(\%[0-9]{0,3}|1\.?2?%(6\.?)?|2\.?|32?|4\.?|6|8\.?)?/ contains=zqdArgLength
syntax match zqdCommand /\v[l]%(\%[0-9]{0,3}|1%([%3]|\.%([%3]|2%([%23]|6[%.236]?)?|6[%.236]?)?|2%([%23]|6[%.236]?)?|6[%.236]?)?|2[%.36]?|3[%26]?|4[%.1-368]?|6|8[%.1-36]?)?/ contains=zqdArgLength
syntax match zqdCommand /\v[#@t]%([0-9]{1,3})?/ contains=zqdArgNumber
syntax match zqdCommand /\v[v]%([0-9]{1,2})?/ contains=zqdArgNumber
syntax match zqdCommand /\v[!]%(\-?[0-9]{0,2})?/ contains=zqdArgNumber
syntax match zqdArgNumber /[0-9]/ contained
syntax match zqdArgLength /[%.0-9]/ contained

" a part letter in column 1; the character in column 2 is never compiled
syntax match zqdPartLetter /\v%>2l^[A-J]/ nextgroup=zqdColumnTwo
syntax match zqdColumnTwo /[^\x00\t\x0a\r\x1a ]/ contained
" a line whose column 1 is no command is a comment
syntax match zqdComment /\v%>2l^[^\x00\x0a\r\x1a!#&*<>@-JLV[\]a-gloprtv][^\x1a]*/ contains=zqdCutLine,zqdCarriageReturn
" a NUL ends what the compiler reads of its line, a Ctrl-Z the text
syntax match zqdCutLine /[\x00][^\x1a]*/
syntax region zqdComment start=/[\x1a]/ end=/\%$/
" the compiler drops a CR
syntax match zqdCarriageReturn /\r/
syntax match zqdTitle /\v%1l[^\x00\x0a\r\x1a]+/
syntax match zqdTimerB /\v%2l[^\x00\x0a\r\x1a]+/

highlight default link zqdTitle String
highlight default link zqdTimerB Number
highlight default link zqdPartLetter Label
highlight default link zqdNote Identifier
highlight default link zqdLength Number
highlight default link zqdCommand Keyword
highlight default link zqdNumber Number
highlight default link zqdComment Comment
highlight default link zqdPassedOver Comment
highlight default link zqdArgNumber zqdNumber
highlight default link zqdArgLength zqdLength
highlight default link zqdColumnTwo zqdPassedOver
highlight default link zqdCutLine zqdComment

let b:current_syntax = 'zqdmml'
