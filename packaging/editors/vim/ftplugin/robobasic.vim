" RoboBASIC: K looks the word under the cursor up in TamsaReferences, :make
" checks the program and lists what the check finds.
if exists("b:did_ftplugin")
  finish
endif
let b:did_ftplugin = 1

setlocal keywordprg=tamsareferences\ --query
setlocal iskeyword+=$
setlocal commentstring='\ %s
setlocal comments=:'
setlocal makeprg=tamsareferences\ --check\ %:S
setlocal errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m

let b:undo_ftplugin = "setlocal keywordprg< iskeyword< commentstring< comments< makeprg< errorformat<"
