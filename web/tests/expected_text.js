// The game's texts, written out by hand, for building expected transcripts.

export function menu(coins, maxTake, endRule, firstMover) {
  return (
    '\n' +
    'Ordinary Version:   Key commands : n,m, w,l, c,u, p, q:\n' +
    '\n' +
    '*************** About coins ********************************\n' +
    'n: set the NUMBER of coins in the BEGIINING of the game\n' +
    'm: set the MAXIMUM number of coins allowed to take each time\n' +
    '**************  About the end game *************************\n' +
    'w: WIN the game when taking the last coin\n' +
    'l: LOSE the game when taking the last coin\n' +
    '**************  About the first move ***********************\n' +
    'c: COMPUTER makes the first move\n' +
    'u: USER makes the first move\n' +
    '\n' +
    '**************  Play the game or Quit **********************\n' +
    'p: PLAY the game according to the current setting\n' +
    'q: QUIT the program\n' +
    '\n' +
    '*************** Current Setting ****************************\n' +
    `n=${coins}: Number of conins in the beginning\n` +
    `m=${maxTake}: Maximum number of coins allowed each time: \n` +
    (endRule === 'W'
      ? 'WINNER: the player who takes the last coin\n'
      : 'LOSER: the player who takes the last coin\n') +
    (firstMover === 'U' ? 'USER to make the first move \n' : 'COMPUTER to make the first move \n') +
    '************************************************************\n' +
    '\n'
  );
}

export const defaultMenu = menu(12, 3, 'W', 'U');

export const coinPrompt = 'How many coins in the beginning do you want?';
export const coinRefusal =
  '\n!!! No way !!! At least one or more coins must be there.\nTry it again, please.\n\n';
export const maxPrompt = 'What is the maximum number of coins allowed to take on each turn?';
export const maxRefusal =
  '\n!!! No way !!! At least one or more coins must be taken\nTry it again, please.\n\n';

export const winning = 'Taking the last coin ==> WINNING the game.';
export const losing = 'Taking the last coin ==> LOSING the game.';
export const computerFirst = 'The COMPUTER will be the first to start the game.';
export const userFirst = 'The USER will be the first to start the game.';

export const banner = '\n*****************************************\n';
export const userPrompt = "User's turn: How many coins do you want to take?";
export const ruleViolation =
  "\nComputer's comments: Rule violation !!! Not a valid move.\nTry it again, please.\n\n";
export const winningComment = '\nI see I can win in one move!\n';
export const randomComment =
  '\nI am a computer that acts like an ordinary person.\n' +
  'I could not win in one move.\n' +
  'So let me make a random move.\n';

export const userWinsByLastCoin =
  "\n\nComputer's comments: You just took the last coin\n" +
  'What a great player you are! You won.\n' +
  'Press c to continue. ';
export const userLosesByLastCoin =
  "\n\nComputer's comments: You just took the last coin\n" +
  'You lost. But we have played a good game! \n' +
  'Press c to continue. ';
export const computerWinsByLastCoin =
  "\n\nComputer's comments: I just took the last coin\n" +
  'You lost. But we have played a good game! \n' +
  'Enter c to continue. ';
export const computerLosesByLastCoin =
  "\n\nComputer's comments: I just took the last coin\n" +
  'What a great player you are! You won.\n' +
  'Enter c to continue. ';

export function userTook(take, from) {
  return `You took ${take} coins from ${from} coins; now ${from - take} coins are left\n`;
}

export function computerTook(turn, take, from) {
  return `\n${turn}: Computer's turn: Took ${take} coins from ${from} coins; now ${from - take} coins are left\n`;
}

// The page's note below the game's last output.
export function endNote(status) {
  return `\n[The game has ended with exit status ${status}. Reload the page to play again.]\n`;
}
