" RoboBASIC programs: a '$DEVICE in the first lines, or a *.bas file whose
" first lines hold words only RoboBASIC has (other BASICs use .bas too).
function! s:RoboBASIC() abort
  let l:head = join(getline(1, 40), "\n")
  if l:head =~? "\\(^\\|\\n\\)\\s*'\\$device\\>"
        \ || l:head =~? '\<\(MOTOR\s\+G\d\|MOVE\s\+G\d\|GETMOTORSET\|PTP\s\+SET\|REMOCON\s*(\|MOVE24\|AIMOTOR\)'
    set filetype=robobasic
  endif
endfunction
autocmd BufNewFile,BufRead *.bas,*.BAS call s:RoboBASIC()
