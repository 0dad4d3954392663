// anyof: A, B and their union, pass by pass.
export { readSetPasses as read } from '../set-passes.js';
export const picture = 'venn';
export const shades = ['union'];
