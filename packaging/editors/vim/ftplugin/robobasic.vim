" RoboBASIC: K looks the word under the cursor up in TamsaReferences, :make
" checks the program and lists what the check finds.
if exists("b:did_ftplugin")
  finish
endif
let b:did_ftplugin = 1

" $DEVICE is one word (it finds '$DEVICE).
setlocal iskeyword+=$
if exists('*job_start')
  " In the background: the running window takes the word and Vim does not
  " wait. The word is taken afresh, as K would hand it over escaped.
  command! -buffer -nargs=* TamsaLookup
        \ call job_start(['tamsareferences', '--query', expand('<cword>')])
  setlocal keywordprg=:TamsaLookup
else
  setlocal keywordprg=tamsareferences\ --query
endif
setlocal commentstring='\ %s
setlocal comments=:'
setlocal makeprg=tamsareferences\ --check\ %:S
setlocal errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m

let b:undo_ftplugin = "setlocal keywordprg< iskeyword< commentstring< comments< makeprg< errorformat<"
      \ . " | silent! delcommand -buffer TamsaLookup"
