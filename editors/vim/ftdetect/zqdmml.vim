" zqdc's MML sources; 'set', not 'setfiletype', since a guess from the
" content (a title like '9a4' reads as a diff) must not win over the name
autocmd BufRead,BufNewFile *.mml set filetype=zqdmml
