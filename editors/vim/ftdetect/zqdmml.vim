" zqdc's MML sources
autocmd BufRead,BufNewFile *.mml setfiletype zqdmml
