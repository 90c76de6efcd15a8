// Menu behaviour: the tree folds and selects locally; Raise and Lower go to the viewer through
// its script object "Client", which exists only inside the viewer. The viewer answers through
// setStatus() with the state the animation has reached.
(function () {
  'use strict';

  const status = document.getElementById('status');

  const statusTexts = {
    ready: ['Ready', false],
    raising: ['Raising\u2026', true],
    lowering: ['Lowering\u2026', true],
    raised: ['Raised', false],
    lowered: ['Lowered', false],
    stopped: ['Stopped', false],
  };

  window.setStatus = function (word) {
    const entry = statusTexts[word];
    if (!entry)
      return;
    status.textContent = entry[0];
    status.classList.toggle('moving', entry[1]);
  };

  function send(callbackName, text) {
    const client = window.Client;
    if (client && typeof client[callbackName] === 'function') {
      client[callbackName]();
      status.textContent = text;
      status.classList.add('moving');
    } else {
      status.textContent = 'Viewer not connected';
      status.classList.remove('moving');
    }
  }

  // The pressed look is also set by class: a click from the viewer may be shorter than a frame.
  function flash(button) {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), 150);
  }

  function bindAction(id, callbackName, text) {
    const button = document.getElementById(id);
    button.addEventListener('click', () => {
      flash(button);
      send(callbackName, text);
    });
  }

  function bindTree(tree) {
    let selected = null;
    tree.addEventListener('click', (event) => {
      const node = event.target.closest('.node');
      if (!node)
        return;
      const item = node.parentElement;
      if (!item.classList.contains('leaf'))
        item.classList.toggle('closed');
      if (selected)
        selected.classList.remove('selected');
      selected = node;
      node.classList.add('selected');
    });
  }

  function countParts(tree) {
    let parts = 0;
    tree.querySelectorAll('.node').forEach((node) => {
      const count = node.querySelector('em');
      parts += count ? parseInt(count.textContent, 10) || 1 : 1;
    });
    return parts;
  }

  const tree = document.getElementById('tree');
  bindAction('raise', 'requestUp', 'Raising\u2026');
  bindAction('lower', 'requestDown', 'Lowering\u2026');
  bindTree(tree);
  document.getElementById('part-count').textContent = String(countParts(tree));
})();
