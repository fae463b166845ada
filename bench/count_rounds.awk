# The least a reader of the history does: rounds and wins per player, the
# player being the name before the last " :> " and its stamp. Lines end in
# CR LF; the bytes are Windows-1251, so run it in the C locale:
#   LC_ALL=C awk -f bench/count_rounds.awk История.txt
BEGIN {
    won = "   \317\356\341\345\344\340!\r"        # "   Победа!"
    lost = "   \317\356\360\340\346\345\355\350\345!\r" # "   Поражение!"
    player = "?"
}
$0 == won { rounds[player]++; wins[player]++; next }
$0 == lost { rounds[player]++; next }
/ :> [0-9][0-9]\.[0-9][0-9]\.[0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\r$/ {
    player = substr($0, 1, length($0) - 24)
}
END {
    for (p in rounds) print p ": " rounds[p] " " wins[p] + 0
}
