" Vim syntax file
" Language:    RoboBASIC (MR-C3000 and MR-C2000 robot controllers)
" Maintainer:  TamsaReferences
" The words are those of the reference shipped with TamsaReferences; the
" language ignores letter case, and labels, variables and comments may be
" Japanese or Korean.

if exists("b:current_syntax")
  finish
endif

syntax case ignore

syntax keyword robobasicControl IF THEN ELSEIF ELSE ENDIF ON GOTO GOSUB RETURN
syntax keyword robobasicControl FOR TO NEXT END STOP RUN BREAK DIM AS CONST
syntax keyword robobasicCommand AUTO FILL WAIT DELAY ACTION IN OUT BYTEIN
syntax keyword robobasicCommand BYTEOUT INKEY STATE PULSE TOGGLE PEEK POKE
syntax keyword robobasicCommand ROMPEEK ROMPOKE LCDINIT CLS LOCATE PRINT
syntax keyword robobasicCommand FORMAT DEC HEX BIN CSON CSOFF CONT MOTOR
syntax keyword robobasicCommand MOTOROFF ZERO OFFSET DIR MOVE MOVE24 SERVO
syntax keyword robobasicCommand FASTSERVO SPEED ACCEL PTP HIGHSPEED SETON
syntax keyword robobasicCommand SETOFF ALLON ALLOFF POS MOVEPOS INIT
syntax keyword robobasicCommand GETMOTORSET MOTORIN PWM FPWM AIMOTOR
syntax keyword robobasicCommand AIMOTOROFF AIMOTORIN MOTORMODE BEEP SOUND PLAY
syntax keyword robobasicCommand MUSIC TEMPO RX TX MINIIN MINIOUT ERX ETX AD
syntax keyword robobasicCommand KEYIN REMOCON SONAR RCIN GYRODIR GYROSET
syntax keyword robobasicCommand GYROSENSE RND
syntax keyword robobasicOperator AND OR XOR MOD NOT
syntax keyword robobasicType BYTE INTEGER
syntax keyword robobasicGroup G6A G6B G6C G6D G6E G8A G8B G8C G8D G12 G16 G24
syntax keyword robobasicGroup G32

" Numbers: decimal, and &H, &B, &O.
syntax match robobasicNumber "\<\d\+\>"
syntax match robobasicNumber "&[hHbBoO]\x\+\>"
syntax region robobasicString start=+"+ end=+"+ end=+$+ oneline
" A label: a name and a colon at the line's start.
syntax match robobasicLabel "^\s*\k\+:"me=e-1
" A directive ('$DEVICE) starts a statement; any other ' starts a comment,
" and so does REMARK.
syntax match robobasicComment "'.*$" contains=robobasicTodo
syntax match robobasicDirective "\(^\|:\)\s*\zs'\$\a\+"
syntax match robobasicComment "\(^\|:\)\s*\zsREMARK\>.*$" contains=robobasicTodo
syntax keyword robobasicTodo contained TODO FIXME XXX

highlight default link robobasicControl   Statement
highlight default link robobasicCommand   Keyword
highlight default link robobasicOperator  Operator
highlight default link robobasicType      Type
highlight default link robobasicGroup     Constant
highlight default link robobasicNumber    Number
highlight default link robobasicString    String
highlight default link robobasicLabel     Label
highlight default link robobasicDirective PreProc
highlight default link robobasicComment   Comment
highlight default link robobasicTodo      Todo

let b:current_syntax = "robobasic"
